// The user guide's pictures of the web app (docs/images/web-*.png), taken in headless
// Chromium from the built app (scripts/web first):
//
//   node web/app/screenshots.mjs
import { join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';
import { startServer } from '../serve.mjs';

const repo = resolve(fileURLToPath(import.meta.url), '../../..');
const images = join(repo, 'docs', 'images');
const server = await startServer(join(process.env.BUILD_WEB ?? join(repo, 'build-web'), 'app'), 0);
const browser = await chromium.launch({
  executablePath: process.env.KESTRAMO_CHROMIUM ?? '/usr/bin/chromium',
  args: process.getuid?.() === 0 ? ['--no-sandbox'] : [],
});

async function page(viewport) {
  const context = await browser.newContext({ viewport, deviceScaleFactor: 1, locale: 'en-GB' });
  const p = await context.newPage();
  await p.goto(server.url);
  await p.waitForSelector('html[data-ready="true"]');
  await p.setInputFiles('#open-input', join(repo, 'examples', 'page-defaults.inp'));
  await p.waitForFunction(() => document.getElementById('FileNameLabel')?.textContent === 'page-defaults.inp');
  return p;
}

// The input page on a wide screen, with the explanation of a field.
const wide = await page({ width: 1100, height: 760 });
await wide.focus('#StorEffAEdit');
await wide.evaluate(() => window.scrollTo(0, 0));
await wide.screenshot({ path: join(images, 'web-input-page.png') });

// A series run to the end, a group as text and table.
await wide.click('#SaveRunButton');
await wide.click('#continue-run-to-end');
await wide.waitForSelector('#page-output:not([hidden]) #Output_Memo:not([hidden])');
await wide.click('#Group_Button');
await wide.check('#RadioButton5');
await wide.click('#Go_Button');
await wide.waitForSelector('#OutGrid');
await wide.evaluate(() => window.scrollTo(0, 0));
await wide.screenshot({ path: join(images, 'web-output-group.png') });

// Its graph, with the page's buttons.
await wide.click('#ViewGraph_Button');
await wide.waitForSelector('#GraphImage:not([hidden]):not([aria-busy]) svg');
await wide.evaluate(() => window.scrollTo(0, 0));
await wide.screenshot({ path: join(images, 'web-graphics.png') });

// The next series goes on from where that one ended, and says so.
await wide.click('#tab-input');
await wide.click('#SaveRunButton');
await wide.waitForSelector('#continue-question');
await wide.evaluate(() => window.scrollTo(0, 0));
await wide.screenshot({ path: join(images, 'web-series-goes-on.png'), clip: { x: 0, y: 0, width: 1100, height: 520 } });

// The input page on a phone.
const phone = await page({ width: 390, height: 760 });
await phone.evaluate(() => document.getElementById('input-fields').scrollIntoView());
await phone.screenshot({ path: join(images, 'web-phone.png') });

await browser.close();
await server.close();
