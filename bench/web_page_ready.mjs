// The time from opening the web app to a usable input page: the page loaded, the core's
// WebAssembly compiled, its worker started, the input page built and filled with its start
// texts. Measured in headless Chromium on a loopback server, from the navigation's start to the
// app's mark "kestramo-input-ready", on a first visit (nothing cached) and on a later one (the
// service worker's cache).
//
//   node bench/web_page_ready.mjs [BUILD_WEB] [RUNS]      (after scripts/web)
import { resolve } from 'node:path';
import { chromium } from '../web/node_modules/playwright-core/index.mjs';
import { startServer } from '../web/serve.mjs';

const buildWeb = resolve(process.argv[2] ?? 'build-web');
const runs = Number(process.argv[3] ?? 7);
const server = await startServer(resolve(buildWeb, 'app'), 0);
const browser = await chromium.launch({
  executablePath: process.env.KESTRAMO_CHROMIUM ?? '/usr/bin/chromium',
  args: process.getuid?.() === 0 ? ['--no-sandbox'] : [],
});

async function ready(page) {
  await page.waitForSelector('html[data-ready="true"]', { timeout: 120_000 });
  return page.evaluate(() => performance.getEntriesByName('kestramo-input-ready')[0].startTime);
}

const first = [];
const later = [];
for (let i = 0; i < runs; ++i) {
  const context = await browser.newContext();
  const page = await context.newPage();
  await page.goto(server.url);
  first.push(await ready(page));
  await page.evaluate(() => navigator.serviceWorker.ready);
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null);
  await page.reload();
  later.push(await ready(page));
  await context.close();
}
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
console.log(
  `web app, opening to a usable input page: first visit ${median(first).toFixed(0)} ms, ` +
    `later visit ${median(later).toFixed(0)} ms (median of ${runs})`,
);
await browser.close();
await server.close();
