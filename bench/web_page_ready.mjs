// The time from opening the web app to a usable input page: the page loaded, the core's
// WebAssembly compiled, the input page built and filled with its start texts. Measured in
// headless Chromium on a loopback server, from the navigation's start to the app's mark
// "kestramo-input-ready", first without anything cached (a first visit) and then with the
// service worker's cache (a later visit), at a fast network and at a slow one (1.6 Mbit/s,
// 150 ms round trip: a phone on a poor 3G line).
//
//   node bench/web_page_ready.mjs [BUILD_WEB] [RUNS]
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

async function measure(throttle) {
  const first = [];
  const later = [];
  for (let i = 0; i < runs; ++i) {
    const context = await browser.newContext();
    const page = await context.newPage();
    if (throttle) {
      const cdp = await context.newCDPSession(page);
      await cdp.send('Network.emulateNetworkConditions', {
        offline: false,
        latency: 150,
        downloadThroughput: (1.6 * 1024 * 1024) / 8,
        uploadThroughput: (750 * 1024) / 8,
      });
    }
    await page.goto(server.url);
    first.push(await ready(page));
    await page.evaluate(() => navigator.serviceWorker.ready);
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null);
    await page.reload();
    later.push(await ready(page));
    await context.close();
  }
  const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
  return { first: median(first), later: median(later) };
}

for (const [label, throttle] of [
  ['loopback', false],
  ['slow 3G (1.6 Mbit/s, 150 ms)', true],
]) {
  const { first, later } = await measure(throttle);
  console.log(`page to usable input page, ${label}: first visit ${first.toFixed(0)} ms, later visit ${later.toFixed(0)} ms (median of ${runs})`);
}
await browser.close();
await server.close();
