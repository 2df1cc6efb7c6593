// The worker of kestramo.mjs: the core's WebAssembly module, and its functions called by
// message. A message {id, op, args} is answered {id, result} or {id, error}; a calibration
// also sends {id, progress} after every run. Texts go back as their bytes (Uint8Arrays), which
// kestramo.mjs reads.
import createKestramoCore from './kestramo-core.mjs';

const isNode = typeof process === 'object' && typeof process.versions?.node === 'string';
let core;
let post;
// The series stepped through, by the number kestramo.mjs gave each.
const series = new Map();

// The core's answer, or the error it reported.
function answer(r) {
  if (r && typeof r === 'object' && 'error' in r) {
    const report = r.error;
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
    return answer(core.readScenario(inp, name));
  },
  writeScenario([values]) {
    return answer(core.writeScenario(values)).text;
  },
  check([inp, name]) {
    return answer(core.check(inp, name));
  },
  run([inp, name, changes, changesName]) {
    return answer(core.run(inp, name, changes, changesName));
  },
  group([res, name, key, decimal, csv]) {
    return answer(core.group(res, name, key, decimal, csv)).text;
  },
  graphSvg([res, name, key, decimal, observed, observedName]) {
    return answer(core.graphSvg(res, name, key, decimal, observed, observedName)).text;
  },
  groupView([res, name, key, decimal]) {
    return answer(core.groupView(res, name, key, decimal));
  },
  groupFile([text, name, decimal]) {
    return answer(core.groupFile(text, name, decimal));
  },
  groupFileGraphSvg([text, name, decimal, observed, observedName]) {
    return answer(core.groupFileGraphSvg(text, name, decimal, observed, observedName)).text;
  },
  seriesStart([handle, inp, name, after, afterName, following]) {
    const s = new core.Series();
    try {
      answer(following ? s.startFollowing(inp, name, seriesOf(following)) : s.start(inp, name, after, afterName));
    } catch (e) {
      s.delete();
      throw e;
    }
    series.set(handle, s);
    return {};
  },
  seriesNext([handle, inp]) {
    return answer(seriesOf(handle).next(inp));
  },
  seriesTexts([handle]) {
    return answer(seriesOf(handle).texts());
  },
  seriesGoOn([handle]) {
    return seriesOf(handle).goOn();
  },
  seriesEnd([handle]) {
    return answer(seriesOf(handle).end()).text;
  },
  seriesClose([handle]) {
    series.get(handle)?.delete();
    series.delete(handle);
    return {};
  },
  table([res, name]) {
    return answer(core.table(res, name)).text;
  },
  compare([res, name, observed, observedName]) {
    return answer(core.compare(res, name, observed, observedName)).text;
  },
  pageNew([decimal]) {
    return answer(core.pageNew(decimal));
  },
  pageCall([id, call, args]) {
    return answer(core.pageCall(id, call, args));
  },
  calibrate([a, flag], id) {
    try {
      return calibrate(a, flag, id);
    } catch (e) {
      // The core names the field and the value; where they came from is said in the
      // library's own words.
      const where = { fitted: () => `fit.${a.fit[e.report.index]?.[0]}`, max_runs: () => 'options.maxRuns',
        behavioural: () => 'options.behavioural' }[e.report?.input];
      if (where) e.report.message = `calibrate: ${where()}: ${e.report.message}`;
      throw e;
    }
  },
};

// A calibration, which hears after every run whether the page stopped it: through the shared
// flag, or at the run a stop came after when the calibration is made again (stopAfter).
function calibrate(a, flag, id) {
  const progress = (done, planned) => {
    post({ id, progress: { done, planned } });
    return (flag !== null && flag !== undefined && Atomics.load(flag, 0) === 1) || (a.stopAfter > 0 && done >= a.stopAfter);
  };
  const r = answer(
    core.calibrate(a.text, a.name, a.observed, a.observedName, a.fit.map((f) => f[0]), a.fit.map((f) => f[1]),
      a.fit.map((f) => f[2]), a.changes, a.changesName, String(a.seed), a.maxRuns, a.behavioural, progress),
  );
  return r;
}

function seriesOf(handle) {
  const s = series.get(handle);
  if (!s) throw Object.assign(new Error('the series was closed'), { report: { kind: 'KestramoError', message: 'the series was closed' } });
  return s;
}

// The buffers of the texts in an answer, handed over rather than copied.
function buffers(value, out = []) {
  if (value instanceof Uint8Array) out.push(value.buffer);
  else if (value && typeof value === 'object') for (const v of Object.values(value)) buffers(v, out);
  return out;
}

async function receive({ id, op, args }) {
  let message;
  try {
    message = { id, result: await ops[op](args, id) };
  } catch (e) {
    message = { id, error: e.report ?? { kind: 'Error', message: e.message } };
  }
  post(message, buffers(message));
}

if (isNode) {
  const { parentPort } = await import(/* @vite-ignore */ 'node:worker_threads');
  post = (m, transfer) => parentPort.postMessage(m, transfer);
  parentPort.on('message', receive);
} else {
  post = (m, transfer) => self.postMessage(m, transfer);
  self.onmessage = (event) => receive(event.data);
}
