// Kestramo in JavaScript: the core compiled to WebAssembly, run in a worker (a Web Worker in
// a browser, a worker thread in node), so that a page never freezes while it computes.
//
//   import { load } from './kestramo.mjs';
//   const kestramo = await load();
//   const { res, frq, status } = await kestramo.run(inpText, { name: 'field.inp' });
//
// Every text argument is a string or the file's bytes (a Uint8Array or an ArrayBuffer).
// Arguments that cannot be used are refused with a TypeError or a RangeError that names the
// argument; what the program has to say of the texts comes as a KestramoError (or one of its
// kinds: ConversionError, InputError, StudyError) with the program's own message.

const isNode = typeof process === 'object' && typeof process.versions?.node === 'string';

export class KestramoError extends Error {
  constructor(message) {
    super(message);
    this.name = new.target.name;
  }
}
// A text that should have been a number (the message names the file, line, text and field).
export class ConversionError extends KestramoError {}
// A scenario that cannot run: problems holds the lines of the checks that refused it.
export class InputError extends KestramoError {
  constructor(message, problems = []) {
    super(message);
    this.problems = problems;
  }
}
// A schedule, observations or a calibration that cannot be used (file, line and column).
export class StudyError extends KestramoError {}

// The texts of the worker's answers, which come as bytes: UTF-8, or, where they are not (a
// title of an old input file), Latin-1, which gives every byte a character.
const utf8 = new TextDecoder('utf-8', { fatal: true });
function text(bytes) {
  try {
    return utf8.decode(bytes);
  } catch {
    // TextDecoder's "latin1" is windows-1252; this is ISO 8859-1, byte for character.
    let s = '';
    for (let i = 0; i < bytes.length; i += 8192) s += String.fromCharCode(...bytes.subarray(i, i + 8192));
    return s;
  }
}
function texts(value) {
  if (value instanceof Uint8Array) return text(value);
  if (Array.isArray(value)) return value.map(texts);
  if (value && typeof value === 'object') {
    for (const [k, v] of Object.entries(value)) value[k] = texts(v);
  }
  return value;
}

// A call that the end of its worker cut short.
class WorkerClosed extends KestramoError {}

const errorKinds = { KestramoError, ConversionError, InputError, StudyError, TypeError, RangeError, Error };

// The error the worker reported, as one of the classes above.
function errorOf(e) {
  const Kind = errorKinds[e.kind] ?? KestramoError;
  const error = Kind === InputError ? new InputError(e.message, e.problems) : new Kind(e.message);
  // A result text that ended early still gives the steps before the fault.
  if (typeof e.text === 'string') error.text = e.text;
  return error;
}

// ---------------------------------------------------------------------------------------------
// The arguments

function described(value) {
  if (value === null) return 'null';
  if (Array.isArray(value)) return 'an Array';
  switch (typeof value) {
    case 'undefined': return 'undefined';
    case 'string': return 'a string';
    case 'number': return Number.isNaN(value) ? 'NaN' : 'a number';
    case 'boolean': return 'a boolean';
    case 'function': return 'a function';
    case 'bigint': return 'a bigint';
    case 'symbol': return 'a symbol';
    default: {
      const name = value.constructor?.name;
      return name && name !== 'Object' ? `a ${name}` : 'an object';
    }
  }
}

function isBytes(value) {
  return value instanceof Uint8Array || value instanceof ArrayBuffer;
}

// A text argument: a string, or bytes as a file holds them.
function textArg(fn, name, value, what) {
  if (typeof value === 'string') return value;
  if (value instanceof ArrayBuffer) return new Uint8Array(value);
  if (value instanceof Uint8Array) return value;
  throw new TypeError(`${fn}: ${name} is ${what} (a string or a Uint8Array), not ${described(value)}`);
}

function optionsArg(fn, options) {
  if (options === undefined || options === null) return {};
  if (typeof options !== 'object' || Array.isArray(options) || isBytes(options))
    throw new TypeError(`${fn}: options is an object such as {name: 'field.inp'}, not ${described(options)}`);
  return options;
}

// A file name: what the files' texts and the messages call the file; a folder is left out.
function nameArg(fn, what, value, fallback) {
  if (value === undefined || value === null) return fallback;
  if (typeof value !== 'string') throw new TypeError(`${fn}: ${what} is a file name (a string), not ${described(value)}`);
  if (/[\u0000-\u001f\u007f]/.test(value)) throw new RangeError(`${fn}: ${what} cannot hold a line break, a tab or another control character`);
  const base = value.replace(/^.*[\\/]/, '');
  if (base === '') throw new RangeError(`${fn}: ${what} is a file name, not "${value}"`);
  return base;
}

function wholeArg(fn, name, value, least, most = Number.MAX_SAFE_INTEGER) {
  if (value === undefined || value === null) return undefined;
  if (typeof value !== 'number' || !Number.isInteger(value))
    throw new TypeError(`${fn}: ${name} is a whole number, not ${described(value)}`);
  if (value < least || value > most) throw new RangeError(`${fn}: ${name} is a whole number from ${least} to ${most}, not ${value}`);
  return value;
}

// Input changes between steps: a schedule's CSV text, or {step: {symbol: value}} made into one.
function changesArg(fn, changes) {
  if (changes === undefined || changes === null) return '';
  if (typeof changes === 'string' || isBytes(changes)) return textArg(fn, 'changes', changes, "a schedule's CSV text");
  if (typeof changes !== 'object' || Array.isArray(changes))
    throw new TypeError(`${fn}: changes is a schedule's CSV text or an object {step: {symbol: value}}, not ${described(changes)}`);
  const steps = Object.keys(changes);
  const symbols = [];
  for (const step of steps) {
    const values = changes[step];
    if (values === null || typeof values !== 'object' || Array.isArray(values))
      throw new TypeError(`${fn}: changes[${step}] is an object {symbol: value}, not ${described(values)}`);
    for (const [symbol, value] of Object.entries(values)) {
      if (typeof value !== 'number' || !Number.isFinite(value))
        throw new TypeError(`${fn}: changes[${step}].${symbol} is a finite number, not ${described(value)}`);
      if (!symbols.includes(symbol)) symbols.push(symbol);
    }
  }
  const rows = [['step', ...symbols].join(',')];
  for (const step of steps) rows.push([step, ...symbols.map((s) => (s in changes[step] ? String(changes[step][s]) : ''))].join(','));
  return rows.join('\n') + '\n';
}

// ---------------------------------------------------------------------------------------------
// The worker

// The WebAssembly module, compiled once for every worker.
async function compileCore(wasm) {
  if (wasm instanceof WebAssembly.Module) return wasm;
  if (isBytes(wasm)) return WebAssembly.compile(wasm);
  const url = wasm === undefined ? new URL('./kestramo.wasm', import.meta.url) : new URL(wasm, import.meta.url);
  if (url.protocol === 'file:') {
    const { readFile } = await import(/* @vite-ignore */ 'node:fs/promises');
    return WebAssembly.compile(await readFile(url));
  }
  const response = fetch(url, { credentials: 'same-origin' });
  if (WebAssembly.compileStreaming) {
    try {
      return await WebAssembly.compileStreaming(response);
    } catch {
      // A server that does not call the file application/wasm.
    }
  }
  const r = await response;
  if (!r.ok) throw new KestramoError(`load: ${url} could not be loaded (${r.status} ${r.statusText})`);
  return WebAssembly.compile(await r.arrayBuffer());
}

// A worker that speaks in messages {id, op, args} and answers {id, result | error | progress}.
class CoreWorker {
  static async start(module) {
    const url = new URL('./kestramo-worker.mjs', import.meta.url);
    let worker;
    if (isNode) {
      const { Worker } = await import(/* @vite-ignore */ 'node:worker_threads');
      worker = new Worker(url);
      worker.unref();
    } else {
      worker = new Worker(new URL('./kestramo-worker.mjs', import.meta.url), { type: 'module' });
    }
    const w = new CoreWorker(worker);
    w.info = await w.call('start', [module]);
    return w;
  }

  constructor(worker) {
    this.worker = worker;
    this.pending = new Map();
    this.next = 1;
    const receive = (message) => this.receive(message);
    const fail = (e) => this.failAll(e);
    if (isNode) {
      worker.on('message', receive);
      worker.on('error', fail);
    } else {
      worker.onmessage = (event) => receive(event.data);
      worker.onerror = (event) => {
        event.preventDefault?.();
        fail(new KestramoError(event.message || 'the worker of the library failed'));
      };
    }
  }

  call(op, args, onProgress) {
    const id = this.next++;
    return new Promise((resolve, reject) => {
      this.pending.set(id, { resolve, reject, onProgress });
      if (isNode && this.pending.size === 1) this.worker.ref();
      this.worker.postMessage({ id, op, args });
    });
  }

  receive({ id, result, error, progress }) {
    const p = this.pending.get(id);
    if (!p) return;
    if (progress !== undefined) {
      p.onProgress?.(progress);
      return;
    }
    this.pending.delete(id);
    if (isNode && this.pending.size === 0) this.worker.unref();
    if (error) p.reject(errorOf(texts(error)));
    else p.resolve(texts(result));
  }

  failAll(e) {
    for (const p of this.pending.values()) p.reject(e instanceof Error ? e : new KestramoError(String(e)));
    this.pending.clear();
  }

  terminate() {
    this.failAll(new WorkerClosed('the library was closed'));
    this.worker.terminate();
  }
}

// ---------------------------------------------------------------------------------------------
// The library

const groupKeys = ['CrA', 'Cxf', 'Zs', 'Gd', 'Dw', 'LrA', 'RrA', 'It', 'FfA', 'EaU', 'A'];

function keyArg(fn, key) {
  if (typeof key !== 'string') throw new TypeError(`${fn}: key is an output group's key (a string), not ${described(key)}`);
  if (!groupKeys.includes(key)) throw new RangeError(`${fn}: key is one of ${groupKeys.join(', ')}, not "${key}"`);
  return key;
}

function decimalArg(fn, decimal) {
  if (decimal === undefined || decimal === null) return '.';
  if (decimal !== '.' && decimal !== ',') throw new RangeError(`${fn}: decimal is "." or ",", not ${typeof decimal === 'string' ? `"${decimal}"` : described(decimal)}`);
  return decimal;
}

function fitArg(fn, fit) {
  if (fit === null || typeof fit !== 'object' || Array.isArray(fit) || isBytes(fit))
    throw new TypeError(`${fn}: fit is an object {symbol: [lo, hi]}, such as {Flr: [0.2, 1.0]}, not ${described(fit)}`);
  const entries = Object.entries(fit);
  if (entries.length === 0) throw new RangeError(`${fn}: fit names no input symbol; give at least one, such as {Flr: [0.2, 1.0]}`);
  return entries.map(([symbol, range]) => {
    if (!Array.isArray(range) || range.length !== 2 || range.some((x) => typeof x !== 'number' || !Number.isFinite(x)))
      throw new TypeError(`${fn}: fit.${symbol} is a pair [lo, hi] of finite numbers, not ${Array.isArray(range) ? JSON.stringify(range) : described(range)}`);
    if (!(range[0] < range[1])) throw new RangeError(`${fn}: fit.${symbol} is a range [lo, hi] with lo below hi, not [${range[0]}, ${range[1]}]`);
    return [symbol, range[0], range[1]];
  });
}

function signalArg(fn, signal) {
  if (signal === undefined || signal === null) return undefined;
  if (typeof signal.aborted !== 'boolean' || typeof signal.addEventListener !== 'function')
    throw new TypeError(`${fn}: options.signal is an AbortSignal, not ${described(signal)}`);
  return signal;
}

function callbackArg(fn, name, f) {
  if (f === undefined || f === null) return undefined;
  if (typeof f !== 'function') throw new TypeError(`${fn}: ${name} is a function, not ${described(f)}`);
  return f;
}

function controlArg(fn, control) {
  if (typeof control !== 'string') throw new TypeError(`${fn}: control is the name of an input page's control (a string such as "AreaA"), not ${described(control)}`);
  return control;
}

// The input page of inputPage(). Its calls run one after the other in the worker; each resolves
// to the page's state {texts, indexes, enabled} (by control), or an object holding it.
class InputPage {
  #worker;
  #id;

  constructor(worker, id, state) {
    this.#worker = worker;
    this.#id = id;
    this.initial = state;
  }

  #call(call, args = []) {
    return this.#worker.call('pageCall', [this.#id, call, args]);
  }

  // The page as the program starts: the start texts, "Chi" and "Cx0" greyed.
  async start() {
    return (await this.#call('start')).state;
  }

  // An input file's text opened on the page: {state, notes}.
  async open(text, options) {
    const fn = 'InputPage.open';
    const o = optionsArg(fn, options);
    return this.#call('open', [textArg(fn, 'text', text, "an input file's text"), nameArg(fn, 'options.name', o.name, 'scenario.inp')]);
  }

  // A text typed into an edit (for "WellsPump" its rule for a new text runs at once).
  async setText(control, text) {
    const fn = 'InputPage.setText';
    if (typeof text !== 'string') throw new TypeError(`${fn}: text is a string, not ${described(text)}`);
    return (await this.#call('setText', [controlArg(fn, control), text])).state;
  }

  // The control is left, so that its check runs: {state, message, notWholeNumber, refused}
  // (notWholeNumber: the message reports a text that is not a whole number).
  async leave(control) {
    return this.#call('leave', [controlArg('InputPage.leave', control)]);
  }

  // An item of a list chosen.
  async choose(control, index) {
    const fn = 'InputPage.choose';
    return (await this.#call('choose', [controlArg(fn, control), wholeArg(fn, 'index', index, 0, 2) ?? 0])).state;
  }

  // The page copied into the record as " Save / run " does: {state, inp, problems}, inp the input
  // file's text when problems is empty.
  async save() {
    return this.#call('save');
  }

  async state() {
    return (await this.#call('state')).state;
  }

  async close() {
    await this.#call('close');
  }
}

let nextSeries = 1;
// The worker's number of each series the library made, and whether it was closed.
const seriesHandles = new WeakMap();

class Kestramo {
  #worker;
  #module;
  #symbols;
  #groups;

  constructor(worker, module) {
    this.#worker = worker;
    this.#module = module;
    this.version = worker.info.version;
    this.#symbols = worker.info.symbols;
    this.#groups = worker.info.groups;
  }

  // Every symbol, inputs in the record's order then outputs, with what the program knows of it.
  symbols() {
    return structuredClone(this.#symbols);
  }

  // The output groups of the output page, with the output symbols of their tables.
  outputGroups() {
    return structuredClone(this.#groups);
  }

  // The values of an input file (.inp) by symbol, and what the reader has to say of the file.
  async readScenario(text, options) {
    const fn = 'readScenario';
    const o = optionsArg(fn, options);
    return this.#worker.call('readScenario', [textArg(fn, 'text', text, "an input file's text"), nameArg(fn, 'options.name', o.name, 'scenario.inp')]);
  }

  // The input file's text of values by symbol (those not given: the input page's defaults).
  async writeScenario(values) {
    const fn = 'writeScenario';
    if (values === null || typeof values !== 'object' || Array.isArray(values) || isBytes(values))
      throw new TypeError(`${fn}: values is an object {symbol: value}, not ${described(values)}`);
    return this.#worker.call('writeScenario', [values]);
  }

  // The problems that keep a scenario from running: the quick check's, then the full check's.
  async check(text, options) {
    const fn = 'check';
    const o = optionsArg(fn, options);
    return this.#worker.call('check', [textArg(fn, 'text', text, "an input file's text"), nameArg(fn, 'options.name', o.name, 'scenario.inp')]);
  }

  // The whole series of a scenario, as kestramo-cli run computes it, with the changes of a
  // schedule between steps: {res, frq, status, steps, warnings, ...}.
  async run(text, options) {
    const fn = 'run';
    const o = optionsArg(fn, options);
    const args = [
      textArg(fn, 'text', text, "an input file's text"),
      nameArg(fn, 'options.name', o.name, 'scenario.inp'),
      changesArg(fn, o.changes),
      nameArg(fn, 'options.changesName', o.changesName, 'changes.csv'),
    ];
    return this.#worker.call('run', args);
  }

  // One output group of a result text as the desktop saves it (.prn), or as CSV.
  async group(resText, key, options) {
    const fn = 'group';
    const o = optionsArg(fn, options);
    const format = o.format ?? 'prn';
    if (format !== 'prn' && format !== 'csv') throw new RangeError(`${fn}: options.format is "prn" or "csv", not ${typeof format === 'string' ? `"${format}"` : described(format)}`);
    const args = [textArg(fn, 'resText', resText, "a result file's text"), nameArg(fn, 'options.name', o.name, 'scenario.res'), keyArg(fn, key), decimalArg(fn, o.decimal), format === 'csv'];
    return this.#worker.call('group', args);
  }

  // The graph of one output group as an SVG picture, as the desktop draws it; options.observed
  // (observations' CSV text) puts the measured points over it.
  async graphSvg(resText, key, options) {
    const fn = 'graphSvg';
    const o = optionsArg(fn, options);
    const args = [
      textArg(fn, 'resText', resText, "a result file's text"),
      nameArg(fn, 'options.name', o.name, 'scenario.res'),
      keyArg(fn, key),
      decimalArg(fn, o.decimal),
      o.observed === undefined || o.observed === null ? '' : textArg(fn, 'options.observed', o.observed, "observations' CSV text"),
      nameArg(fn, 'options.observedName', o.observedName, 'observations.csv'),
    ];
    return this.#worker.call('graphSvg', args);
  }

  // One output group of a result text as the output page shows it: {lines, grid, clipboard},
  // the grid row by row (the header row first), the clipboard text as "to Clipboard" copies it.
  async groupView(resText, key, options) {
    const fn = 'groupView';
    const o = optionsArg(fn, options);
    const args = [textArg(fn, 'resText', resText, "a result file's text"), nameArg(fn, 'options.name', o.name, 'scenario.res'), keyArg(fn, key), decimalArg(fn, o.decimal)];
    return this.#worker.call('groupView', args);
  }

  // A group file (.prn) as "Group file" on the output page opens it: {lines, key, grid,
  // clipboard, message}, the file's lines, and the group's table as groupView gives one; key
  // is empty and message says why when the text is not a group file that can be shown so.
  async groupFile(text, options) {
    const fn = 'groupFile';
    const o = optionsArg(fn, options);
    return this.#worker.call('groupFile', [textArg(fn, 'text', text, "a group file's text"), nameArg(fn, 'options.name', o.name, 'group.prn'), decimalArg(fn, o.decimal)]);
  }

  // The graph of a group file as an SVG picture, as the desktop draws an opened group file;
  // options.observed puts the measured points over it.
  async groupFileGraphSvg(text, options) {
    const fn = 'groupFileGraphSvg';
    const o = optionsArg(fn, options);
    const args = [
      textArg(fn, 'text', text, "a group file's text"),
      nameArg(fn, 'options.name', o.name, 'group.prn'),
      decimalArg(fn, o.decimal),
      o.observed === undefined || o.observed === null ? '' : textArg(fn, 'options.observed', o.observed, "observations' CSV text"),
      nameArg(fn, 'options.observedName', o.observedName, 'observations.csv'),
    ];
    return this.#worker.call('groupFileGraphSvg', args);
  }

  // A series one time step at a time, with input changes between the steps as the desktop's
  // input page takes them: resolves to {next(text), texts(), end(), goOn(), close()} once the
  // input file's text has been read (it rejects with a ConversionError for a value that is not
  // a number). options.after, where another series ended (its end(), or a state file's text as
  // kestramo-cli run --state-out writes it), makes it go on from there as one unbroken series
  // (a chain); options.following, a series of this library that ended or was stopped, makes it
  // the desktop program's next series after that one, which goes on from its engine's state.
  async series(text, options) {
    const fn = 'series';
    const o = optionsArg(fn, options);
    const name = nameArg(fn, 'options.name', o.name, 'scenario.inp');
    const after = o.after === undefined || o.after === null ? '' : textArg(fn, 'options.after', o.after, "a state file's text");
    let following = 0;
    if (o.following !== undefined && o.following !== null) {
      const h = seriesHandles.get(o.following);
      if (!h || h.worker !== this.#worker) throw new TypeError(`${fn}: options.following is a series of this library, not ${described(o.following)}`);
      if (h.closed) throw new KestramoError(`${fn}: options.following: the series was closed`);
      if (after !== '') throw new TypeError(`${fn}: options.after and options.following cannot be given together`);
      following = h.handle;
    }
    const worker = this.#worker;
    const handle = nextSeries++;
    await worker.call('seriesStart', [handle, textArg(fn, 'text', text, "an input file's text"), name, after, 'options.after', following]);
    const state = { handle, worker, closed: false };
    const open = (f) => {
      if (state.closed) throw new KestramoError(`series.${f}: the series was closed`);
    };
    const series = {
      // Types the values of text (the input page saved as an input file's text) that differ
      // from the series' input, then computes the next step.
      next(text) {
        open('next');
        return worker.call('seriesNext', [handle, textArg('series.next', 'text', text, "an input file's text")]);
      },
      // The result and frequency texts of the series so far: {res, frq}.
      texts() {
        open('texts');
        return worker.call('seriesTexts', [handle]);
      },
      // Where the series stands after its last step, as a state file's text (for
      // options.after of a series that goes on from there); null before the first step.
      end() {
        open('end');
        return worker.call('seriesEnd', [handle]);
      },
      // After the water table reached the bottom of the aquifer, or a check refused a step
      // after the first, the series goes on once the input is mended, as on the desktop: the
      // next next() computes the refused step, or the step after the bottom. Resolves to
      // false when the series cannot go on (it ended, or its first step was refused).
      goOn() {
        open('goOn');
        return worker.call('seriesGoOn', [handle]);
      },
      close() {
        if (state.closed) return;
        state.closed = true;
        worker.call('seriesClose', [handle]).catch(() => {});
      },
    };
    seriesHandles.set(series, state);
    return series;
  }

  // Every output symbol of every step of a result text as a CSV table (kestramo-cli table).
  async table(resText, options) {
    const fn = 'table';
    const o = optionsArg(fn, options);
    return this.#worker.call('table', [textArg(fn, 'resText', resText, "a result file's text"), nameArg(fn, 'options.name', o.name, 'scenario.res')]);
  }

  // How well a run fits field observations: kestramo-cli compare's CSV table.
  async compare(resText, observedCsv, options) {
    const fn = 'compare';
    const o = optionsArg(fn, options);
    const args = [
      textArg(fn, 'resText', resText, "a result file's text"),
      nameArg(fn, 'options.name', o.name, 'scenario.res'),
      textArg(fn, 'observedCsv', observedCsv, "observations' CSV text"),
      nameArg(fn, 'options.observedName', o.observedName, 'observations.csv'),
    ];
    return this.#worker.call('compare', args);
  }

  // Fits input fields to field observations as kestramo-cli calibrate does, in a worker of its
  // own: {report, runs, fitted, summary, stopped, ...}. options.onProgress hears of every run
  // ({done, planned}); options.signal stops the search, which then reports the best so far.
  async calibrate(text, observedCsv, fit, options) {
    const fn = 'calibrate';
    const o = optionsArg(fn, options);
    const args = {
      text: textArg(fn, 'text', text, "an input file's text"),
      name: nameArg(fn, 'options.name', o.name, 'scenario.inp'),
      observed: textArg(fn, 'observedCsv', observedCsv, "observations' CSV text"),
      observedName: nameArg(fn, 'options.observedName', o.observedName, 'observations.csv'),
      fit: fitArg(fn, fit),
      changes: changesArg(fn, o.changes),
      changesName: nameArg(fn, 'options.changesName', o.changesName, 'changes.csv'),
      seed: wholeArg(fn, 'options.seed', o.seed, 0) ?? 1,
      maxRuns: wholeArg(fn, 'options.maxRuns', o.maxRuns, 1, 2 ** 31 - 1) ?? 0,
      // 0: the F-test's bound at 95 %, as kestramo-cli calibrate without --behavioural.
      behavioural: o.behavioural ?? 0,
      stopAfter: 0,
    };
    if (o.behavioural != null && (typeof args.behavioural !== 'number' || !(args.behavioural > 1) || !Number.isFinite(args.behavioural)))
      throw new RangeError(`${fn}: options.behavioural is a number above 1, not ${typeof args.behavioural === 'number' ? args.behavioural : described(args.behavioural)}`);
    const onProgress = callbackArg(fn, 'options.onProgress', o.onProgress);
    const signal = signalArg(fn, o.signal);
    return calibrateInWorker(this.#module, args, onProgress, signal);
  }

  // The input page without a window, under the desktop page's rules (the check of a field as
  // it is left, greying and -1 where a field does not apply, the copy into the record), its
  // numbers shown with options.decimal: an InputPage whose calls resolve to the page's state.
  async inputPage(options) {
    const fn = 'inputPage';
    const o = optionsArg(fn, options);
    const r = await this.#worker.call('pageNew', [decimalArg(fn, o.decimal)]);
    return new InputPage(this.#worker, r.id, r.state);
  }

  // Ends the worker; the object cannot be used after.
  close() {
    this.#worker.terminate();
  }
}

// A stop flag the worker reads between runs: shared memory where the page may have it (node, a
// page isolated from other origins).
function sharedStopFlag() {
  if (typeof SharedArrayBuffer !== 'function' || globalThis.crossOriginIsolated === false) return undefined;
  return new Int32Array(new SharedArrayBuffer(4));
}

// A calibration in a worker of its own. A stop reaches it through the shared flag; where there
// is none, the worker is ended and the same calibration (the same seed: the same runs) is made
// again up to the runs done when it was stopped, which gives the report of the best so far.
async function calibrateInWorker(module, args, onProgress, signal) {
  if (signal?.aborted) args.stopAfter = 1;
  const flag = sharedStopFlag();
  let done = 0;
  const progress = (p) => {
    done = p.done;
    if (!signal?.aborted) onProgress?.(p);
  };
  const attempt = async (a) => {
    const worker = await CoreWorker.start(module);
    const stop = () => {
      if (flag) Atomics.store(flag, 0, 1);
      else worker.terminate();
    };
    signal?.addEventListener('abort', stop);
    try {
      // A stop while the worker started.
      if (signal?.aborted && !a.stopAfter) {
        if (!flag) throw new WorkerClosed('the calibration was stopped');
        Atomics.store(flag, 0, 1);
      }
      return await worker.call('calibrate', [a, flag], progress);
    } finally {
      signal?.removeEventListener('abort', stop);
      worker.terminate();
    }
  };
  try {
    return await attempt(args);
  } catch (e) {
    if (e instanceof WorkerClosed && signal?.aborted && !flag) return attempt({ ...args, stopAfter: Math.max(done, 1) });
    throw e;
  }
}

// Loads the library: resolves to an object with the functions above, once its worker has
// started. options.wasm: where kestramo.wasm is (a URL, its bytes or a compiled module), when
// not beside this file.
export async function load(options) {
  const o = optionsArg('load', options);
  if (o.wasm !== undefined && !(typeof o.wasm === 'string' || o.wasm instanceof URL || isBytes(o.wasm) || o.wasm instanceof WebAssembly.Module))
    throw new TypeError(`load: options.wasm is the URL of kestramo.wasm, its bytes or a WebAssembly.Module, not ${described(o.wasm)}`);
  const module = await compileCore(o.wasm);
  const worker = await CoreWorker.start(module);
  return new Kestramo(worker, module);
}
