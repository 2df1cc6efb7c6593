// run() gives kestramo-cli run's .res and .frq bytes on every example, without input changes
// and with every schedule of the examples, and the same outcome.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { exampleFolder, exampleNames, exampleText, kestramoModule, readIn, runCli } from './common.mjs';

let kestramo, folder;
before(async () => {
  kestramo = await (await kestramoModule()).load();
  folder = exampleFolder();
});
after(() => {
  kestramo.close();
  folder.remove();
});

const exitOf = { ok: 0, 'input errors': 2, 'step failed': 3, 'bottom reached': 5 };

for (const inp of exampleNames('.inp')) {
  for (const schedule of [undefined, ...exampleNames('.csv').filter((c) => c !== 'field-observations.csv')]) {
    test(`run ${inp}${schedule ? ` --changes ${schedule}` : ''}`, async () => {
      const stem = inp.replace(/\.inp$/, '');
      const args = ['run', inp, ...(schedule ? ['--changes', schedule] : [])];
      const native = runCli(folder.dir, args);
      const r = await kestramo
        .run(exampleText(inp), { name: inp, changes: schedule && exampleText(schedule), changesName: schedule })
        .catch((e) => e);
      if (r instanceof Error) {
        // A schedule the series cannot take: the tool's message, and nothing computed.
        assert.equal(r.name, 'StudyError');
        assert.equal(native.status, 3);
        assert.equal(native.stderr, `kestramo-cli: ${r.message}\n`);
        return;
      }
      assert.equal(native.status, exitOf[r.status], `${r.status}: ${native.stderr}`);
      if (r.res === '') return;
      assert.equal(r.res, readIn(folder.dir, `${stem}.res`));
      assert.equal(r.frq, readIn(folder.dir, `${stem}.frq`));
    });
  }
}

test('run: changes as {step: {symbol: value}} are the schedule they spell', async () => {
  const inp = exampleText('ten-year-field.inp');
  const csv = await kestramo.run(inp, { changes: 'step,Pp,IaA\n5,0.2,\n9,,0.7\n' });
  const object = await kestramo.run(inp, { changes: { 5: { Pp: 0.2 }, 9: { IaA: 0.7 } } });
  assert.equal(object.status, 'ok');
  assert.equal(object.res, csv.res);
  assert.notEqual(object.res, (await kestramo.run(inp)).res);
});
