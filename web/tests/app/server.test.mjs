// The loopback server of scripts/web serve and of the browser tests: static files with their
// types, nothing outside the app's folder.
import assert from 'node:assert/strict';
import { mkdirSync, mkdtempSync, writeFileSync } from 'node:fs';
import { request } from 'node:http';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { startServer } from '../../serve.mjs';

let server;
const root = mkdtempSync(join(tmpdir(), 'kestramo-serve-'));

before(async () => {
  mkdirSync(join(root, 'app', 'lib'), { recursive: true });
  writeFileSync(join(root, 'app', 'index.html'), '<!doctype html><title>t</title>');
  writeFileSync(join(root, 'app', 'lib', 'kestramo.wasm'), Buffer.from([0, 0x61, 0x73, 0x6d]));
  writeFileSync(join(root, 'app', 'lib', 'kestramo.mjs'), 'export {}');
  writeFileSync(join(root, 'secret.txt'), 'not served');
  server = await startServer(join(root, 'app'), 0);
});
after(() => server.close());

// The raw request, so that a path such as /../x reaches the server as it is written.
function get(path, method = 'GET') {
  const { port } = new URL(server.url);
  return new Promise((done, fail) => {
    const req = request({ host: '127.0.0.1', port, path, method }, (res) => {
      let body = '';
      res.on('data', (d) => (body += d));
      res.on('end', () => done({ status: res.statusCode, type: res.headers['content-type'], body }));
    });
    req.on('error', fail);
    req.end();
  });
}

test('the server listens on the loopback address only', () => {
  assert.match(server.url, /^http:\/\/127\.0\.0\.1:\d+\/$/);
});

test('files come with the types a browser needs for modules and WebAssembly', async () => {
  const cases = [
    ['/', 200, 'text/html; charset=utf-8'],
    ['/lib/kestramo.mjs', 200, 'text/javascript; charset=utf-8'],
    ['/lib/kestramo.wasm', 200, 'application/wasm'],
    ['/missing.js', 404, 'text/plain; charset=utf-8'],
  ];
  for (const [path, status, type] of cases) {
    const r = await get(path);
    assert.equal(r.status, status, path);
    assert.equal(r.type, type, path);
  }
});

test('nothing outside the app folder is served', async () => {
  for (const path of ['/../secret.txt', '/%2e%2e/secret.txt', '/lib/..%2f..%2fsecret.txt', '/%00']) {
    const r = await get(path);
    assert.equal(r.status, 404, path);
    assert.doesNotMatch(r.body, /not served/, path);
  }
  assert.equal((await get('/', 'POST')).status, 405);
});
