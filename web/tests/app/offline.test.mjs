// Nothing leaves the computer: the app is installable, its service worker keeps every file of
// the build, and once it has been opened it works with the network cut, making no request.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { appDir, examples, hasLibrary, openApp, useBrowser } from './harness.mjs';

const env = useBrowser(before, after);

test('the manifest makes the app installable: a name, a start address in its scope, standalone, icons of 192 and 512 pixels', () => {
  const m = JSON.parse(readFileSync(join(appDir, 'manifest.webmanifest'), 'utf8'));
  assert.equal(m.short_name, 'Kestramo');
  assert.equal(m.display, 'standalone');
  assert.equal(m.start_url, './');
  assert.deepEqual(
    m.icons.filter((i) => i.type === 'image/png').map((i) => i.sizes),
    ['192x192', '512x512'],
  );
  const html = readFileSync(join(appDir, 'index.html'), 'utf8');
  assert.match(html, /<link rel="manifest" href="manifest.webmanifest">/);
});

test('the service worker keeps every file of the build', { skip: !hasLibrary && 'the library is not built' }, async () => {
  const { context, page } = await openApp(env.browser, env.server.url);
  const cached = await page.evaluate(async () => {
    await navigator.serviceWorker.ready;
    const keys = await caches.keys();
    const cache = await caches.open(keys.find((k) => k.startsWith('kestramo-')));
    return (await cache.keys()).map((r) => new URL(r.url).pathname);
  });
  const sw = readFileSync(join(appDir, 'sw.js'), 'utf8');
  for (const file of ['/', '/index.html', '/lib/kestramo.mjs', '/lib/kestramo.wasm', '/manifest.webmanifest', '/examples/page-defaults.inp']) {
    assert.ok(cached.includes(file), `${file} is kept (cached: ${cached.join(' ')})`);
    assert.ok(sw.includes(`".${file === '/' ? '/' : file}"`), `${file} is in sw.js`);
  }
  await context.close();
});

test('with the network cut, the app opens again, runs a series and makes no request', { skip: !hasLibrary && 'the library is not built' }, async () => {
  const { context, page } = await openApp(env.browser, env.server.url);
  await page.evaluate(async () => {
    await navigator.serviceWorker.ready;
  });
  // The worker controls the page once it has taken the clients over.
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null);
  const requests = [];
  const failed = [];
  await context.setOffline(true);
  await env.server.close();
  context.on('request', (r) => requests.push(r.url()));
  context.on('requestfailed', (r) => failed.push(r.url()));
  await page.reload();
  await page.waitForSelector('html[data-ready="true"]');
  const afterLoad = requests.length;
  await page.setInputFiles('#open-input', join(examples, 'page-defaults.inp'));
  await page.waitForFunction(() => document.getElementById('FileNameLabel')?.textContent === 'page-defaults.inp');
  await page.click('#SaveRunButton');
  await page.click('#continue-run-to-end');
  await page.waitForSelector('#page-output:not([hidden])');
  assert.match(await page.textContent('#Output_Memo'), /MONTH: +12/);
  assert.deepEqual(failed, []);
  // Every request of the reload was answered by the worker; none after it.
  assert.deepEqual(requests.slice(afterLoad).filter((u) => !u.startsWith('blob:')), []);
  await context.close();
  env.server = null;
});
