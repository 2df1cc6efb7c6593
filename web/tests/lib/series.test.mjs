// series(): a series one step at a time gives, step by step, the texts of the whole run; a
// change typed between steps is the schedule's change at that step.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { exampleText, kestramoModule } from './common.mjs';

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
