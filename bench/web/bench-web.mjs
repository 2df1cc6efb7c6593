// The web library's benchmark: a daily year (bench/daily-year.inp) run by the JavaScript
// library in headless Chromium (in its worker, as a page runs it), in node, and by the native
// library, side by side, and the size of what a page loads (the .wasm and the JavaScript,
// gzipped).
//   node bench/web/bench-web.mjs --native build-bench/bench/web_native_run [--lib build-web/lib] [--runs 20]
// Chromium is the one on PATH (or CHROMIUM=path). The page is served on 127.0.0.1 by this
// script, which stops it when the page has posted its times.
import { spawn, spawnSync } from 'node:child_process';
import { existsSync, mkdtempSync, readdirSync, readFileSync, rmSync } from 'node:fs';
import { createServer } from 'node:http';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { gzipSync } from 'node:zlib';

const root = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
const args = process.argv.slice(2);
const option = (name, fallback) => {
  const i = args.indexOf(name);
  return i >= 0 ? args[i + 1] : fallback;
};
const lib = resolve(option('--lib', join(root, 'build-web/lib')));
const native = option('--native');
const runs = Number(option('--runs', '20'));
// The web app (scripts/web builds it into build-web/app): the time from opening it to its input page.
const app = resolve(option('--app', join(root, 'build-web/app')));
const input = join(root, 'bench/daily-year.inp');
const text = readFileSync(input, 'latin1');

const median = (xs) => {
  const s = [...xs].sort((a, b) => a - b);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};
// The first runs warm up (the JIT, the caches); the median of the rest is the time.
const timeOf = (times) => median(times.slice(Math.min(3, times.length - 1)));

// The native library.
function nativeTimes() {
  if (!native) throw new Error('give --native build-bench/bench/web_native_run');
  const r = spawnSync(native, [input, String(runs)], { encoding: 'utf8' });
  if (r.status !== 0) throw new Error(`${native}: ${r.stderr}`);
  return r.stdout.trim().split('\n').map(Number);
}

// The times of the daily year, the same in node and in the page: the core's run called
// directly (the work the native library does: the checks, the series, the texts), and run()
// as a page calls it (in the library's worker, the texts handed back as strings).
async function measure(createCore, load, wasm, text, runs) {
  const module = await WebAssembly.compile(wasm);
  const core = await createCore({
    instantiateWasm(imports, receive) {
      WebAssembly.instantiate(module, imports).then((instance) => receive(instance));
      return {};
    },
  });
  const direct = [];
  for (let i = 0; i < runs; ++i) {
    const start = performance.now();
    const r = core.run(text, 'daily-year.inp', '', '');
    direct.push(performance.now() - start);
    if (r.status !== 'ok') direct.push(NaN);
  }
  const kestramo = await load({ wasm: module });
  const library = [];
  for (let i = 0; i < runs; ++i) {
    const start = performance.now();
    const r = await kestramo.run(text, { name: 'daily-year.inp' });
    library.push(performance.now() - start);
    if (r.status !== 'ok') library.push(NaN);
  }
  kestramo.close();
  return { direct, library };
}

async function nodeTimes() {
  const { load } = await import(pathToFileURL(join(lib, 'kestramo.mjs')).href);
  const { default: createCore } = await import(pathToFileURL(join(lib, 'kestramo-core.mjs')).href);
  return measure(createCore, load, readFileSync(join(lib, 'kestramo.wasm')), text, runs);
}

// The page that measures in Chromium and posts its times back.
const page = `<!doctype html><meta charset="utf-8"><title>Kestramo benchmark</title>
<script type="module">
import { load } from './lib/kestramo.mjs';
import createCore from './lib/kestramo-core.mjs';
const measure = ${measure.toString()};
const text = await (await fetch('./daily-year.inp')).text();
const wasm = await (await fetch('./lib/kestramo.wasm')).arrayBuffer();
await fetch('./times', { method: 'POST', body: JSON.stringify(await measure(createCore, load, wasm, text, ${runs})) });
</script>`;

// The page that opens the app in a frame, first with nothing in the browser's cache, then again,
// and posts the times from the start of each opening to its input page being usable (the app's
// mark "kestramo-input-ready").
const openPage = `<!doctype html><meta charset="utf-8"><title>Kestramo: opening the app</title>
<iframe id="app" style="width:1280px;height:800px"></iframe>
<script type="module">
const frame = document.getElementById('app');
const times = [];
for (let i = 0; i < 5; ++i) {
  frame.src = './app/index.html?' + i;
  for (;;) {
    await new Promise((r) => setTimeout(r, 10));
    const w = frame.contentWindow;
    const mark = w?.performance?.getEntriesByName?.('kestramo-input-ready')[0];
    if (mark && w.location.search === '?' + i) {
      times.push(mark.startTime);
      break;
    }
  }
}
await fetch('./times', { method: 'POST', body: JSON.stringify(times) });
</script>`;

const types = {
  '.mjs': 'text/javascript', '.js': 'text/javascript', '.wasm': 'application/wasm', '.html': 'text/html',
  '.inp': 'text/plain', '.css': 'text/css', '.svg': 'image/svg+xml', '.png': 'image/png', '.json': 'application/json',
  '.webmanifest': 'application/manifest+json', '.csv': 'text/csv', '.md': 'text/markdown',
};

function chromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    const r = spawnSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' });
    if (r.status === 0) return r.stdout.trim();
  }
  throw new Error('no Chromium on PATH (install Debian\'s chromium, or set CHROMIUM)');
}

async function chromiumTimes(path = '/bench.html') {
  let resolveTimes;
  const times = new Promise((r) => (resolveTimes = r));
  const server = createServer((req, res) => {
    if (req.method === 'POST' && req.url === '/times') {
      let body = '';
      req.on('data', (c) => (body += c));
      req.on('end', () => {
        res.end();
        resolveTimes(JSON.parse(body));
      });
      return;
    }
    const url = new URL(req.url, 'http://127.0.0.1');
    let file;
    if (url.pathname === '/' || url.pathname === '/bench.html') file = null;
    else if (url.pathname === '/daily-year.inp') file = input;
    else if (url.pathname.startsWith('/lib/') && !url.pathname.includes('..')) file = join(lib, url.pathname.slice(5));
    else if (url.pathname === '/open.html') file = 'open';
    else if (url.pathname.startsWith('/app/') && !url.pathname.includes('..'))
      file = join(app, url.pathname.slice(5) === '' ? 'index.html' : url.pathname.slice(5));
    else {
      res.writeHead(404).end();
      return;
    }
    try {
      const body = file === null ? page : file === 'open' ? openPage : readFileSync(file);
      const type = file === null || file === 'open' ? types['.html'] : types[file.slice(file.lastIndexOf('.'))] ?? 'application/octet-stream';
      res.writeHead(200, { 'Content-Type': type, 'Cross-Origin-Opener-Policy': 'same-origin', 'Cross-Origin-Embedder-Policy': 'require-corp' });
      res.end(body);
    } catch {
      res.writeHead(404).end();
    }
  });
  await new Promise((r) => server.listen(0, '127.0.0.1', r));
  const profile = mkdtempSync(join(tmpdir(), 'kestramo-bench-chromium-'));
  const flags = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', `--user-data-dir=${profile}`];
  // Chromium does not start as root without it; users are not root.
  if (process.getuid?.() === 0) flags.push('--no-sandbox');
  const browser = spawn(chromium(), [...flags, `http://127.0.0.1:${server.address().port}${path}`], { stdio: 'ignore', detached: true });
  const timeout = setTimeout(() => resolveTimes(null), 300_000);
  try {
    const t = await times;
    if (t === null) throw new Error('the page posted no times within 5 minutes');
    if (path === '/bench.html' && [...t.direct, ...t.library].some((x) => x === null))
      throw new Error('the daily year did not run in Chromium');
    return t;
  } finally {
    clearTimeout(timeout);
    // The browser and every process it started (Debian's chromium is a script that starts it).
    const exited = new Promise((r) => browser.once('exit', r));
    process.kill(-browser.pid, 'SIGTERM');
    await exited;
    server.close();
    rmSync(profile, { recursive: true, force: true, maxRetries: 20, retryDelay: 100 });
  }
}

const version = (cmd) => spawnSync(cmd, ['--version'], { encoding: 'utf8' }).stdout.trim();
const nativeMs = timeOf(nativeTimes());
const inNode = await nodeTimes();
const inChromium = await chromiumTimes();
const files = ['kestramo.wasm', 'kestramo-core.mjs', 'kestramo.mjs', 'kestramo-worker.mjs'];
const size = (f) => readFileSync(join(lib, f)).length;
const gz = (f) => gzipSync(readFileSync(join(lib, f)), { level: 9 }).length;
const kb = (n) => `${(n / 1024).toFixed(0)} KB`;
const line = (what, times) => {
  const ms = timeOf(times);
  console.log(`  ${what.padEnd(40)} ${ms.toFixed(2).padStart(6)} ms  ${(ms / nativeMs).toFixed(2)} x native`);
};

console.log(`A daily year (${input.replace(root + '/', '')}, 365 steps) run ${runs} times in memory with its result texts; the median after 3 warm-up runs:`);
line('native library', [nativeMs]);
line('Chromium: the core in WebAssembly', inChromium.direct);
line('Chromium: run() through the worker', inChromium.library);
line('node: the core in WebAssembly', inNode.direct);
line('node: run() through the worker', inNode.library);
console.log(`  the first run() in Chromium, the module just compiled: ${inChromium.library[0].toFixed(1)} ms`);
console.log(`  (${version(chromium())}; node ${process.version})`);
if (existsSync(join(app, 'index.html'))) {
  const opened = await chromiumTimes('/open.html');
  console.log(`The web app (${app.replace(root + '/', '')}) in Chromium, from opening it to a usable input page:`);
  console.log(`  the first time (nothing in the cache)   ${opened[0].toFixed(0)} ms`);
  console.log(`  opened again (the median of 4)          ${median(opened.slice(1)).toFixed(0)} ms`);
}
console.log('What a page loads (build-web/lib):');
for (const f of files) console.log(`  ${f.padEnd(22)} ${kb(size(f)).padStart(8)}   ${kb(gz(f)).padStart(7)} gzipped`);
const total = files.reduce((n, f) => n + gz(f), 0);
console.log(`  ${'all'.padEnd(22)} ${kb(files.reduce((n, f) => n + size(f), 0)).padStart(8)}   ${kb(total).padStart(7)} gzipped`);
if (existsSync(join(app, 'index.html'))) {
  // The app's code: its JavaScript (its own and the library's) and the .wasm, as it serves them.
  const code = [];
  const walk = (dir) => {
    for (const e of readdirSync(dir, { withFileTypes: true })) {
      if (e.isDirectory()) walk(join(dir, e.name));
      else if (/\.(m?js|wasm)$/.test(e.name)) code.push(join(dir, e.name));
    }
  };
  walk(app);
  const raw = code.reduce((n, f) => n + readFileSync(f).length, 0);
  const packed = code.reduce((n, f) => n + gzipSync(readFileSync(f), { level: 9 }).length, 0);
  console.log(`  ${'the app: .wasm and JS'.padEnd(22)} ${kb(raw).padStart(8)}   ${kb(packed).padStart(7)} gzipped (${code.length} files)`);
}
