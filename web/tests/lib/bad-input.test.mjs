// Arguments the library cannot use are refused with messages that name them, and texts it
// cannot read with the program's own messages, naming the file, line and field.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { exampleText, kestramoModule } from './common.mjs';

let kestramo, errors;
before(async () => {
  const module = await kestramoModule();
  errors = module;
  kestramo = await module.load();
});
after(() => kestramo.close());

const inp = () => exampleText('weekly-no-drains.inp');

test('arguments that cannot be used are refused, naming them', async () => {
  const cases = [
    [() => kestramo.run(5), TypeError, "run: text is an input file's text (a string or a Uint8Array), not a number"],
    [() => kestramo.run(inp(), 'x.inp'), TypeError, "run: options is an object such as {name: 'field.inp'}, not a string"],
    [() => kestramo.run(inp(), { name: 3 }), TypeError, 'run: options.name is a file name (a string), not a number'],
    [() => kestramo.run(inp(), { name: 'a\nb.inp' }), RangeError, 'run: options.name cannot hold a line break, a tab or another control character'],
    [() => kestramo.run(inp(), { changes: [1] }), TypeError, "run: changes is a schedule's CSV text or an object {step: {symbol: value}}, not an Array"],
    [() => kestramo.run(inp(), { changes: { 4: { Pp: '0.2' } } }), TypeError, 'run: changes[4].Pp is a finite number, not a string'],
    [() => kestramo.group('', 'Xy'), RangeError, 'group: key is one of CrA, Cxf, Zs, Gd, Dw, LrA, RrA, It, FfA, EaU, A, not "Xy"'],
    [() => kestramo.group('', 'CrA', { format: 'xls' }), RangeError, 'group: options.format is "prn" or "csv", not "xls"'],
    [() => kestramo.graphSvg('', 'CrA', { decimal: ';' }), RangeError, 'graphSvg: decimal is "." or ",", not ";"'],
    [() => kestramo.table(null), TypeError, "table: resText is a result file's text (a string or a Uint8Array), not null"],
    [() => kestramo.compare('', undefined), TypeError, "compare: observedCsv is observations' CSV text (a string or a Uint8Array), not undefined"],
    [() => kestramo.calibrate(inp(), '', ['Flr=0.2:1']), TypeError, 'calibrate: fit is an object {symbol: [lo, hi]}, such as {Flr: [0.2, 1.0]}, not an Array'],
    [() => kestramo.calibrate(inp(), '', {}), RangeError, 'calibrate: fit names no input symbol; give at least one, such as {Flr: [0.2, 1.0]}'],
    [() => kestramo.calibrate(inp(), '', { Flr: [1, 0.2] }), RangeError, 'calibrate: fit.Flr is a range [lo, hi] with lo below hi, not [1, 0.2]'],
    [() => kestramo.calibrate(inp(), '', { Flr: 0.5 }), TypeError, 'calibrate: fit.Flr is a pair [lo, hi] of finite numbers, not a number'],
    [() => kestramo.calibrate(inp(), '', { Flr: [0.2, 1] }, { seed: -1 }), RangeError, `calibrate: options.seed is a whole number from 0 to ${Number.MAX_SAFE_INTEGER}, not -1`],
    [() => kestramo.calibrate(inp(), '', { Flr: [0.2, 1] }, { maxRuns: 2.5 }), TypeError, 'calibrate: options.maxRuns is a whole number, not a number'],
    [() => kestramo.calibrate(inp(), '', { Flr: [0.2, 1] }, { signal: {} }), TypeError, 'calibrate: options.signal is an AbortSignal, not an object'],
    [() => kestramo.calibrate(inp(), '', { Flr: [0.2, 1] }, { onProgress: 1 }), TypeError, 'calibrate: options.onProgress is a function, not a number'],
    [() => kestramo.writeScenario('x'), TypeError, 'writeScenario: values is an object {symbol: value}, not a string'],
    [() => errors.load({ wasm: 5 }), TypeError, 'load: options.wasm is the URL of kestramo.wasm, its bytes or a WebAssembly.Module, not a number'],
  ];
    // Refused as a rejection of the promise, not thrown by the call.
  for (const [call, kind, message] of cases) await assert.rejects(call(), (e) => e instanceof kind && e.message === message, message);
});

test('texts the program cannot read are refused with its own messages', async () => {
  const badNumber = inp().replace('250.0', '25o.0');
  await assert.rejects(kestramo.run(badNumber, { name: 'field.inp' }), (e) => e instanceof errors.ConversionError && /field\.inp/.test(e.message) && /25o\.0/.test(e.message));
  await assert.rejects(kestramo.run(inp(), { changes: 'step,Xyz\n4,1\n' }), (e) => e instanceof errors.StudyError && /^changes\.csv, line 1, column 2/.test(e.message));
  await assert.rejects(kestramo.group('x\r\n', 'CrA', { name: 'bad.res' }), (e) => e instanceof errors.KestramoError && e.message === 'The file "bad.res" holds no time-step records; it is not a result file.');
  const { res } = await kestramo.run(inp(), { name: 'field.inp' });
  await assert.rejects(kestramo.compare(res, 'step,CrA\n999,3\n', { name: 'field.res', observedName: 'obs.csv' }), (e) => e instanceof errors.StudyError && /obs\.csv/.test(e.message));
  const obs = 'step,CrA\n3,4\n';
  for (const [fit, options, message] of [
    [{ Xyz: [0, 1] }, {}, 'calibrate: fit.Xyz: unknown input symbol "Xyz"'],
    [{ Flr: [0, 5] }, {}, 'calibrate: fit.Flr: the checks refuse Flr = 0: Leaching efficiencies Flr, Flt, and Flq must be > 0.'],
    [{ Flr: [0.2, 1] }, { maxRuns: 3 }, 'calibrate: options.maxRuns: 3 runs are too few for 1 parameters: give at least 37'],
  ])
    await assert.rejects(kestramo.calibrate(inp(), obs, fit, options), (e) => e instanceof errors.StudyError && e.message === message, message);
  const refused = await kestramo.run('no scenario\r\n', { name: 'bad.inp' });
  assert.equal(refused.status, 'input errors');
  assert.equal(refused.res, '');
  assert.deepEqual(refused.errors.slice(1), (await kestramo.check('no scenario\r\n')).problems);
});

test('bytes that are not UTF-8 (an old input file) are read as Latin-1, byte for character', async () => {
  const bytes = new TextEncoder().encode(inp());
  const title = [...new TextEncoder().encode('Salinit'), 0xe9, 0x80, ...new TextEncoder().encode(' 1998')];
  const withTitle = new Uint8Array([...title, ...bytes.subarray(bytes.indexOf(13))]);
  const { values } = await kestramo.readScenario(withTitle);
  assert.equal(values.Title1, 'Salinit\u00e9\u0080 1998');
  const text = await kestramo.writeScenario(values);
  assert.ok(text.startsWith('Salinit\u00e9\u0080 1998\r\n'), JSON.stringify(text.slice(0, 20)));
});
