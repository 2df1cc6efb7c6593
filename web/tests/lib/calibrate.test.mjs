// calibrate() gives kestramo-cli calibrate's report, runs and fitted input file, hears of every
// run, and an AbortSignal stops it with the best so far, as Ctrl-C stops the tool.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { exampleFolder, exampleText, kestramoModule, readIn, runCli } from './common.mjs';

let kestramo, folder;
before(async () => {
  kestramo = await (await kestramoModule()).load();
  folder = exampleFolder();
});
after(() => {
  kestramo.close();
  folder.remove();
});

const base = 'ten-year-field.inp';
const observed = 'field-observations.csv';

for (const [fit, args, options] of [
  [{ Flr: [0.2, 1.0] }, ['--fit', 'Flr=0.2:1'], {}],
  [{ Flr: [0.2, 1.0], Flx: [0.3, 1.0] }, ['--fit', 'Flr=0.2:1', '--fit', 'Flx=0.3:1', '--seed', '7', '--max-runs', '90'], { seed: 7, maxRuns: 90 }],
  [{ Flr: [0.2, 1.0] }, ['--fit', 'Flr=0.2:1', '--changes', 'dry-summer.csv'], { changes: 'dry-summer.csv' }],
]) {
  test(`calibrate ${args.join(' ')}`, async () => {
    const native = runCli(folder.dir, ['calibrate', base, '--observed', observed, ...args, '-o', 'report.csv', '--runs', 'runs.csv', '--write-inp', 'fitted.inp']);
    assert.equal(native.status, 0, native.stderr);
    const progress = [];
    const r = await kestramo.calibrate(exampleText(base), exampleText(observed), fit, {
      ...options,
      name: base,
      observedName: observed,
      changes: options.changes && exampleText(options.changes),
      changesName: options.changes,
      onProgress: (p) => progress.push(p),
    });
    assert.equal(r.report, readIn(folder.dir, 'report.csv'));
    assert.equal(r.runs, readIn(folder.dir, 'runs.csv'));
    assert.equal(r.fitted, readIn(folder.dir, 'fitted.inp'));
    assert.equal(native.stderr, r.summary.map((line) => `kestramo-cli calibrate: ${line}\n`).join(''));
    assert.equal(r.stopped, false);
    assert.deepEqual(progress.map((p) => p.done), Array.from({ length: progress.length }, (_, i) => i + 1));
    assert.ok(progress.length >= r.runCount - 1);
  });
}

// Three parameters: 183 runs when nothing stops them.
const three = { Flr: [0.2, 1.0], Flx: [0.3, 1.0], Flq: [0.3, 1.0] };

async function stoppedCalibration() {
  // A signal aborted before the call: the base and the first run, then the best so far.
  const aborted = await kestramo.calibrate(exampleText(base), exampleText(observed), three, { signal: AbortSignal.abort() });
  assert.equal(aborted.stopped, true);
  assert.ok(aborted.runCount <= 3, `${aborted.runCount} runs`);
  assert.match(aborted.report, /^section,symbol,run,quantity,value\r?\n/);
  // Aborted while it runs: the worker hears of it some runs later.
  const controller = new AbortController();
  const r = await kestramo.calibrate(exampleText(base), exampleText(observed), three, {
    onProgress: ({ done }) => done === 5 && controller.abort(),
    signal: controller.signal,
  });
  assert.equal(r.stopped, true);
  assert.ok(r.runCount >= 5 && r.runCount < 183, `${r.runCount} runs`);
  assert.ok(Number.isFinite(r.objective));
}

test('calibrate: an AbortSignal stops the search, which reports the best so far', stoppedCalibration);

test('calibrate: without shared memory (a page not isolated from other origins) a stop gives the best so far too', async () => {
  globalThis.crossOriginIsolated = false;
  try {
    await stoppedCalibration();
  } finally {
    delete globalThis.crossOriginIsolated;
  }
});
