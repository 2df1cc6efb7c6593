// What the library makes of a result text is what the native build makes of the file: the
// group files of kestramo-cli group (both separators, and CSV), the table, compare's
// statistics, and the graph as the native build's SVG surface draws it.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { exampleFolder, exampleNames, exampleText, kestramoModule, nativeGraphSvg, readIn, runCli } from './common.mjs';

let kestramo, folder;
const results = {};
const examples = exampleNames('.inp').map((f) => f.replace(/\.inp$/, ''));
before(async () => {
  kestramo = await (await kestramoModule()).load();
  folder = exampleFolder();
  for (const stem of examples) {
    assert.equal(runCli(folder.dir, ['run', `${stem}.inp`]).status, 0);
    results[stem] = readIn(folder.dir, `${stem}.res`);
  }
});
after(() => {
  kestramo.close();
  folder.remove();
});

const keys = () => kestramo.outputGroups().map((g) => g.key);

for (const stem of examples) {
  test(`group, groupView and graphSvg of ${stem}`, async () => {
    const res = `${stem}.res`;
    for (const key of keys()) {
      for (const [format, decimal, args] of [
        ['prn', '.', []],
        ['prn', ',', ['--decimal', ',']],
        ['csv', '.', ['--format', 'csv']],
      ]) {
        const native = runCli(folder.dir, ['group', key, res, ...args]);
        assert.equal(native.status, 0, native.stderr);
        assert.equal(await kestramo.group(results[stem], key, { name: res, format, decimal }), native.stdout, `${key} ${format} ${decimal}`);
      }
      const view = await kestramo.groupView(results[stem], key, { name: res, decimal: ',' });
      assert.equal(view.lines.join('\r\n') + '\r\n#\r\n', await kestramo.group(results[stem], key, { name: res, decimal: ',' }));
      assert.equal(view.clipboard, view.grid.map((row) => row.join('\t')).join('\r'));
      for (const decimal of ['.', ',']) {
        const svg = await kestramo.graphSvg(results[stem], key, { name: res, decimal }).catch((e) => `refused: ${e.message}\n`);
        assert.equal(svg, nativeGraphSvg(folder.dir, key, res, res, decimal), `${key} ${decimal}`);
      }
    }
  });
}

test('groupFile and groupFileGraphSvg of the group files kestramo-cli writes: the groups\' tables and the native graphs', async () => {
  const res = 'weekly-no-drains.res';
  for (const key of keys()) {
    for (const [decimal, args] of [['.', []], [',', ['--decimal', ',']]]) {
      const prn = runCli(folder.dir, ['group', key, res, ...args, '-o', `${key}.prn`]);
      assert.equal(prn.status, 0, prn.stderr);
      const text = readIn(folder.dir, `${key}.prn`);
      const shown = decimal === '.' ? ',' : '.'; // read with either separator, shown with the page's
      const file = await kestramo.groupFile(text, { name: `${key}.prn`, decimal: shown });
      const view = await kestramo.groupView(results['weekly-no-drains'], key, { name: res, decimal: shown });
      assert.deepEqual([file.key, file.message, file.grid, file.clipboard], [key, '', view.grid, view.clipboard], `${key} ${decimal}`);
      assert.equal(file.lines.join('\r\n') + '\r\n', text);
      const svg = await kestramo.groupFileGraphSvg(text, { name: `${key}.prn`, decimal }).catch((e) => `refused: ${e.message}\n`);
      assert.equal(svg, nativeGraphSvg(folder.dir, '-', `${key}.prn`, `${key}.prn`, decimal), `${key} ${decimal}`);
    }
  }
  const frq = readIn(folder.dir, 'weekly-no-drains.frq');
  const refused = await kestramo.groupFile(frq, { name: 'weekly-no-drains.prn' });
  assert.deepEqual([refused.key, refused.grid, refused.message], ['', [], 'This frequency group file is only meant for spreadsheet use. Graph cannot be made']);
  await assert.rejects(kestramo.groupFileGraphSvg(frq), { name: 'KestramoError', message: 'This frequency group file is only meant for spreadsheet use. Graph cannot be made' });
});

test('graphSvg draws the observations over the lines as the native surface does', async () => {
  const res = 'ten-year-field.res';
  const observed = exampleText('field-observations.csv');
  for (const key of ['CrA', 'Dw']) {
    const svg = await kestramo.graphSvg(results['ten-year-field'], key, { name: res, observed, observedName: 'field-observations.csv' });
    assert.equal(svg, nativeGraphSvg(folder.dir, key, res, res, '.', 'field-observations.csv'));
    assert.notEqual(svg, await kestramo.graphSvg(results['ten-year-field'], key, { name: res }));
  }
});

test('table and compare give kestramo-cli table and compare', async () => {
  for (const stem of examples) {
    assert.equal(await kestramo.table(results[stem], { name: `${stem}.res` }), runCli(folder.dir, ['table', `${stem}.res`]).stdout);
  }
  const native = runCli(folder.dir, ['compare', 'ten-year-field.res', 'field-observations.csv']);
  assert.equal(native.status, 0, native.stderr);
  const csv = await kestramo.compare(results['ten-year-field'], exampleText('field-observations.csv'), { name: 'ten-year-field.res' });
  assert.equal(csv, native.stdout);
});
