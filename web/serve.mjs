// Serves a folder (the built web app) on 127.0.0.1 and prints its address. Nothing but
// static files: the app computes everything in the browser.
//
//   node web/serve.mjs FOLDER [PORT]      (PORT, or KESTRAMO_WEB_PORT; 0 or none: a free one)
//
// The tests start it through startServer() and stop it again.
import { createServer } from 'node:http';
import { createReadStream, statSync } from 'node:fs';
import { extname, join, normalize, resolve, sep } from 'node:path';
import { fileURLToPath } from 'node:url';

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.json': 'application/json; charset=utf-8',
  '.webmanifest': 'application/manifest+json; charset=utf-8',
  '.wasm': 'application/wasm',
  '.svg': 'image/svg+xml',
  '.png': 'image/png',
  '.ico': 'image/x-icon',
  '.txt': 'text/plain; charset=utf-8',
  '.inp': 'text/plain; charset=utf-8',
  '.csv': 'text/csv; charset=utf-8',
};

// The file a request path names inside root, or null for one outside it.
function fileOf(root, url) {
  let path;
  try {
    path = decodeURIComponent(new URL(url, 'http://127.0.0.1').pathname);
  } catch {
    return null;
  }
  if (path.includes('\0')) return null;
  const file = normalize(join(root, path));
  if (file !== root && !file.startsWith(root + sep)) return null;
  return file;
}

export function startServer(folder, port = 0) {
  const root = resolve(folder);
  const server = createServer((req, res) => {
    if (req.method !== 'GET' && req.method !== 'HEAD') {
      res.writeHead(405, { Allow: 'GET, HEAD' }).end();
      return;
    }
    let file = fileOf(root, req.url ?? '/');
    let stat = null;
    try {
      if (file) stat = statSync(file);
      if (stat?.isDirectory()) {
        file = join(file, 'index.html');
        stat = statSync(file);
      }
    } catch {
      stat = null;
    }
    if (!file || !stat?.isFile()) {
      res.writeHead(404, { 'Content-Type': 'text/plain; charset=utf-8' }).end('Not found\n');
      return;
    }
    res.writeHead(200, {
      'Content-Type': types[extname(file).toLowerCase()] ?? 'application/octet-stream',
      'Content-Length': stat.size,
      // The service worker keeps the app for offline use; the server always gives the newest.
      'Cache-Control': 'no-cache',
      'X-Content-Type-Options': 'nosniff',
      // Isolated from other origins, the page shares memory with the library's workers, so that
      // Stop reaches a calibration at once. The app loads nothing from elsewhere.
      'Cross-Origin-Opener-Policy': 'same-origin',
      'Cross-Origin-Embedder-Policy': 'require-corp',
    });
    if (req.method === 'HEAD') res.end();
    else createReadStream(file).pipe(res);
  });
  return new Promise((done, fail) => {
    server.once('error', fail);
    server.listen(port, '127.0.0.1', () => {
      const { port: chosen } = server.address();
      done({ server, url: `http://127.0.0.1:${chosen}/`, close: () => new Promise((c) => server.close(c)) });
    });
  });
}

if (process.argv[1] && resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const folder = process.argv[2];
  if (!folder) {
    console.error('usage: node web/serve.mjs FOLDER [PORT]');
    process.exit(2);
  }
  try {
    if (!statSync(join(folder, 'index.html')).isFile()) throw new Error();
  } catch {
    console.error(`${folder}/index.html not found: build the app first (scripts/web).`);
    process.exit(1);
  }
  const port = Number(process.argv[3] ?? process.env.KESTRAMO_WEB_PORT ?? 0);
  const { url } = await startServer(folder, port);
  console.log(`Kestramo is served at ${url}`);
  console.log('Open that address in a browser; Ctrl+C stops the server.');
}
