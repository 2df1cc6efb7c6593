// series(): a series one step at a time gives, step by step, the texts of the whole run; a
// change typed between steps is the schedule's change at that step.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { exampleFolder, exampleText, kestramoModule, readIn, runCli } from './common.mjs';

let kestramo;
before(async () => {
  kestramo = await (await kestramoModule()).load();
});
after(() => kestramo.close());

async function stepThrough(series, inputOf) {
  const outcomes = [];
  for (let step = 1; ; ++step) {
    const r = await series.next(await inputOf(step));
    outcomes.push(r);
    if (r.over) return outcomes;
  }
}

test('series step by step, with a change before step 5, is the run with that schedule', async () => {
  const inp = exampleText('ten-year-field.inp');
  const { values } = await kestramo.readScenario(inp);
  const changed = await kestramo.writeScenario({ ...values, Pp: 0.2 });
  const series = await kestramo.series(inp, { name: 'ten-year-field.inp' });
  const outcomes = await stepThrough(series, (step) => (step >= 5 ? changed : inp));
  assert.deepEqual(outcomes.map((o) => o.step), Array.from({ length: values.Nm }, (_, i) => i + 1));
  assert.deepEqual([...new Set(outcomes.map((o) => o.status))], ['continue', 'ended']);
  const run = await kestramo.run(inp, { name: 'ten-year-field.inp', changes: { 5: { Pp: 0.2 } } });
  assert.deepEqual(await series.texts(), { res: run.res, frq: run.frq });
  series.close();
  await assert.rejects(async () => series.next(inp), { name: 'KestramoError', message: 'series.next: the series was closed' });
});

test('a series whose input has errors says so at its first step, and computes nothing', async () => {
  const inp = 'no scenario\r\n';
  const { problems } = await kestramo.check(inp, { name: 'bad.inp' });
  const series = await kestramo.series(inp, { name: 'bad.inp' });
  const r = await series.next(inp);
  assert.equal(r.status, 'errors');
  assert.equal(r.over, true);
  assert.equal(r.step, 0);
  assert.deepEqual(r.problems.slice(1), problems);
  assert.deepEqual(await series.texts(), { res: '', frq: '' });
  series.close();
});

// The result text's records: the lines of record n (its heading line left out).
const record = (res, n) => {
  const blocks = res.split(/\r\n(?=  MONTH: )/);
  return blocks.find((b) => b.startsWith(`  MONTH: ${String(n).padStart(4)}`)).split('\r\n').slice(1).join('\r\n');
};

test('a series after another as one unbroken series (after: end()) is kestramo-cli run --after, and end() its state file', async () => {
  const folder = exampleFolder();
  try {
    const inp = exampleText('page-defaults.inp');
    assert.equal(runCli(folder.dir, ['run', 'page-defaults.inp', '--state-out']).status, 0);
    const first = await kestramo.series(inp, { name: 'page-defaults.inp' });
    assert.equal(await first.end(), null);
    await stepThrough(first, () => inp);
    const state = await first.end();
    assert.equal(state, readIn(folder.dir, 'page-defaults.state'));
    const next = await kestramo.series(inp, { name: 'page-defaults.inp', after: state });
    await stepThrough(next, () => inp);
    assert.equal(runCli(folder.dir, ['run', 'page-defaults.inp', '--after', 'page-defaults.state']).status, 0);
    assert.deepEqual(await next.texts(), { res: readIn(folder.dir, 'page-defaults.res'), frq: readIn(folder.dir, 'page-defaults.frq') });
    await assert.rejects(kestramo.series(inp, { after: 'no state' }), { name: 'StudyError', message: /^options\.after/ });
  } finally {
    folder.remove();
  }
});

test('the desktop\'s next series (following:) goes on from the engine of the series before, stopped or ended', async () => {
  const inp = exampleText('page-defaults.inp');
  const first = await kestramo.series(inp, { name: 'first.inp' });
  for (let i = 0; i < 3; ++i) await first.next(inp);
  const before = (await first.texts()).res;
  const next = await kestramo.series(inp, { name: 'again.inp', following: first });
  const outcomes = await stepThrough(next, () => inp);
  assert.deepEqual(outcomes.map((o) => o.step), Array.from({ length: 12 }, (_, i) => i + 1));
  const { res } = await next.texts();
  assert.match(res, /again\.INP/);
  // Its record 0 reports the state where the series before was stopped, as the desktop's does.
  assert.equal(record(res, 0), record(before, 3));
  assert.notEqual(res, (await kestramo.run(inp, { name: 'again.inp' })).res);
  first.close();
  await assert.rejects(async () => kestramo.series(inp, { following: first }), { name: 'KestramoError', message: 'series: options.following: the series was closed' });
  await assert.rejects(async () => kestramo.series(inp, { following: {} }), { name: 'TypeError' });
  next.close();
});

test('a series goes on (goOn) once the input is mended: after the bottom of the aquifer, and after a later step the checks refused', async () => {
  const inp = exampleText('page-defaults.inp');
  const { values } = await kestramo.readScenario(inp);
  const dry = await kestramo.writeScenario({ ...values, Nm: 3, Dq: 1, Gw: 2 });
  const mended = await kestramo.writeScenario({ ...values, Nm: 3, Dq: 60, Gw: 0.1 });
  const bottom = await kestramo.series(dry, { name: 'dry.inp' });
  assert.deepEqual(await bottom.goOn(), true); // nothing to go on from yet: it goes on as it is
  const b = await bottom.next(dry);
  assert.deepEqual([b.status, b.step, b.over], ['bottom', 1, true]);
  assert.equal((await bottom.next(dry)).status, 'bottom');
  assert.equal(await bottom.goOn(), true);
  const steps = [];
  for (let r = await bottom.next(mended); ; r = await bottom.next(mended)) {
    steps.push([r.status, r.step]);
    if (r.over) break;
  }
  // The step after the bottom under the bottom's number, as the desktop numbers it.
  assert.deepEqual(steps, [['continue', 1], ['continue', 2], ['ended', 3]]);
  assert.equal(await bottom.goOn(), false);

  const three = await kestramo.writeScenario({ ...values, Nm: 3 });
  const bad = await kestramo.writeScenario({ ...values, Nm: 3, Per: 1.5, Pp: 0.1 });
  const refused = await kestramo.series(three, { name: 'field.inp' });
  await refused.next(three);
  const r = await refused.next(bad);
  assert.deepEqual([r.status, r.step, r.over], ['errors', 0, true]);
  assert.ok(r.problems.length > 1);
  assert.equal(await refused.goOn(), true);
  await stepThrough(refused, () => three);
  assert.equal((await refused.texts()).res, (await kestramo.run(three, { name: 'field.inp' })).res);

  const never = await kestramo.series(bad, { name: 'bad.inp' });
  assert.equal((await never.next(bad)).status, 'errors');
  assert.equal(await never.goOn(), false);
});
