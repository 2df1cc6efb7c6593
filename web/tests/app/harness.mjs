// What the browser tests share: the built app served on a loopback address for the time of a
// test file, Debian's Chromium driven headless by Playwright's driver (never a browser of its
// own), and the native kestramo-cli to compare with.
import { execFileSync } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';
import { startServer } from '../../serve.mjs';

const here = dirname(fileURLToPath(import.meta.url));
export const repo = resolve(here, '../../..');
export const buildWeb = resolve(process.env.KESTRAMO_WEB_BUILD ?? join(repo, 'build-web'));
export const appDir = join(buildWeb, 'app');
export const examples = join(repo, 'examples');
export const cli = process.env.KESTRAMO_CLI ?? join(repo, 'build/src/cli/kestramo-cli');
export const chromiumPath = process.env.KESTRAMO_CHROMIUM ?? '/usr/bin/chromium';
export const hasLibrary = existsSync(join(appDir, 'lib', 'kestramo.mjs'));

// The app served and a browser launched for the tests of a file: before() starts both,
// after() stops them. Its server and browser are there while the tests run.
export function useBrowser(before, after) {
  const env = { server: null, browser: null };
  before(async () => {
    env.server = await startServer(appDir, 0);
    env.browser = await launchBrowser();
  });
  after(async () => {
    await env.browser?.close();
    await env.server?.close();
  });
  return env;
}

// Chromium's sandbox needs a user namespace, which root does not get here.
export async function launchBrowser() {
  const args = process.getuid?.() === 0 ? ['--no-sandbox'] : [];
  return chromium.launch({ executablePath: chromiumPath, args, headless: true });
}

// A page of the app in a fresh profile; locale "de-DE" for a German browser.
export async function openApp(browser, url, { locale = 'en-US', viewport = { width: 1280, height: 900 }, deviceScaleFactor = 1, hash = '' } = {}) {
  const context = await browser.newContext({ locale, viewport, deviceScaleFactor, acceptDownloads: true });
  const page = await context.newPage();
  const problems = [];
  page.on('pageerror', (e) => problems.push(String(e)));
  page.on('console', (m) => {
    if (m.type() === 'error') problems.push(m.text());
  });
  // Under a machine's full load a step of the page may take long: the waits are for what the
  // page shows, never for a time.
  context.setDefaultTimeout(waitLimit);
  await page.goto(url + hash);
  await page.waitForSelector('html[data-ready="true"]');
  return { context, page, problems };
}

// How long a wait for the page may take before the test fails: long enough for a loaded
// machine, as the tests wait for what the page shows and never for a time.
export const waitLimit = 180_000;

export async function openExample(page, name) {
  await page.setInputFiles('#open-input', join(examples, name));
  await page.waitForFunction((n) => document.getElementById('FileNameLabel')?.textContent === n, name);
}

// Waits for the checks that the page runs in the library's worker.
export async function settled(page) {
  await page.waitForSelector('#input-fields:not([aria-busy])', { state: 'attached' });
}

// Types a text into a field and leaves it, so that its check runs.
export async function type(page, id, text) {
  await page.fill(`#${id}`, text);
  await page.press(`#${id}`, 'Tab');
  await settled(page);
}

// " Save / run ", then "Run to the end": the output page shows the result.
export async function runToEnd(page) {
  await page.click('#SaveRunButton');
  await page.click('#continue-run-to-end');
  await page.waitForSelector('#page-output:not([hidden]) #Output_Memo:not([hidden])');
}

// The text of a download that the action starts.
export async function downloaded(page, action) {
  const [download] = await Promise.all([page.waitForEvent('download'), action()]);
  const path = await download.path();
  return { name: download.suggestedFilename(), bytes: readFileSync(path) };
}

// kestramo-cli run of an input file in a folder of its own, under the name the app gives the
// input file, and the texts it writes with their paths naming the files without the folder,
// as the app's do.
export function cliRun(inputPath, name) {
  const dir = mkdtempSync(join(tmpdir(), 'kestramo-web-'));
  const copy = join(dir, name);
  execFileSync('cp', [inputPath, copy]);
  execFileSync(cli, ['run', name], { cwd: dir, stdio: ['ignore', 'ignore', 'ignore'] });
  const base = name.replace(/\.[^.]*$/, '');
  const bare = (file) => Buffer.from(readFileSync(join(dir, file), 'latin1').split(`${dir}/`).join(''), 'latin1');
  return { res: bare(`${base}.res`), frq: bare(`${base}.frq`), dir };
}
