// The worker of kestramo.mjs: the core's WebAssembly module, and its functions called by
// message. A message {id, op, args} is answered {id, result} or {id, error}; a calibration
// also sends {id, progress} after every run.
import createKestramoCore from './kestramo-core.mjs';

const isNode = typeof process === 'object' && typeof process.versions?.node === 'string';
let core;
let post;

// The texts the core hands back as bytes: UTF-8, or, where they are not (a title of an old
// input file), Latin-1, which gives every byte a character.
const utf8 = new TextDecoder('utf-8', { fatal: true });
const latin1 = new TextDecoder('latin1');
function text(bytes) {
  try {
    return utf8.decode(bytes);
  } catch {
    return latin1.decode(bytes);
  }
}

// The core's answer, or the error it reported.
function answer(r) {
  if (r && typeof r === 'object' && 'error' in r) {
    const report = r.error;
    if (report.text instanceof Uint8Array) report.text = text(report.text);
    throw Object.assign(new Error(report.message), { report });
  }
  return r;
}

const ops = {
  async start([module]) {
    core = await createKestramoCore({
      instantiateWasm(imports, receive) {
        WebAssembly.instantiate(module, imports).then((instance) => receive(instance));
        return {};
      },
    });
    return { version: core.version(), symbols: core.symbols(), groups: core.outputGroups() };
  },
  readScenario([inp, name]) {
    const r = answer(core.readScenario(inp, name));
    for (const [symbol, value] of Object.entries(r.values)) if (value instanceof Uint8Array) r.values[symbol] = text(value);
    return r;
  },
  writeScenario([values]) {
    return text(answer(core.writeScenario(values)).text);
  },
  check([inp, name]) {
    return answer(core.check(inp, name));
  },
  run([inp, name, changes, changesName]) {
    const r = answer(core.run(inp, name, changes, changesName));
    return { ...r, res: text(r.res), frq: text(r.frq) };
  },
  group([res, name, key, decimal, csv]) {
    return text(answer(core.group(res, name, key, decimal, csv)).text);
  },
  graphSvg([res, name, key, decimal, observed, observedName]) {
    return text(answer(core.graphSvg(res, name, key, decimal, observed, observedName)).text);
  },
  table([res, name]) {
    return text(answer(core.table(res, name)).text);
  },
  compare([res, name, observed, observedName]) {
    return text(answer(core.compare(res, name, observed, observedName)).text);
  },
  calibrate([a, flag], id) {
    const progress = (done, planned) => {
      post({ id, progress: { done, planned } });
      return (flag !== null && flag !== undefined && Atomics.load(flag, 0) === 1) || (a.stopAfter > 0 && done >= a.stopAfter);
    };
    const r = answer(
      core.calibrate(a.text, a.name, a.observed, a.observedName, a.fit.map((f) => f[0]), a.fit.map((f) => f[1]),
        a.fit.map((f) => f[2]), a.changes, a.changesName, String(a.seed), a.maxRuns, a.behavioural, progress),
    );
    return { ...r, report: text(r.report), runs: text(r.runs), fitted: text(r.fitted) };
  },
};

async function receive({ id, op, args }) {
  try {
    post({ id, result: await ops[op](args, id) });
  } catch (e) {
    const error = e.report ?? { kind: 'Error', message: e.message };
    post({ id, error });
  }
}

if (isNode) {
  const { parentPort } = await import(/* @vite-ignore */ 'node:worker_threads');
  post = (m) => parentPort.postMessage(m);
  parentPort.on('message', receive);
} else {
  post = (m) => self.postMessage(m);
  self.onmessage = (event) => receive(event.data);
}
