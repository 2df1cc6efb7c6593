// The desktop's pages and actions beyond a series: the Figure page, "Group file" (its text,
// table and graph), "Open graph ", the graph printed alone on a landscape page, and "Close
// output".
import assert from 'node:assert/strict';
import { mkdtempSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { downloaded, hasLibrary, openApp, openExample, runToEnd, useBrowser } from './harness.mjs';

const env = useBrowser(before, after);

function tempFile(name, bytes) {
  const path = join(mkdtempSync(join(tmpdir(), 'kestramo-web-')), name);
  writeFileSync(path, bytes);
  return path;
}

// A run of the example, its group Dw shown as a table.
async function dwGroup(page) {
  await openExample(page, 'page-defaults.inp');
  await runToEnd(page);
  await page.click('#Group_Button');
  await page.check('#RadioButton5');
  await page.click('#Go_Button');
  await page.waitForSelector('#OutGrid');
}

describe('the pages and actions of the desktop', { skip: !hasLibrary && 'the library is not built' }, () => {
  test('the Figure page shows the block diagram of the input symbols, and its "Symbols list"', async () => {
    const { context, page, problems } = await openApp(env.browser, env.server.url);
    await page.click('#tab-figure');
    await page.waitForFunction(() => document.getElementById('FigureImage')?.complete);
    assert.deepEqual(await page.$eval('#FigureImage', (i) => [i.naturalWidth, i.naturalHeight]), [545, 430]);
    assert.match(await page.getAttribute('#FigureImage', 'alt'), /IaA and IaB.*Gi into the aquifer and Go out of it/);
    assert.equal(await page.textContent('#status'), 'The figure gives explanations of symbols used in the input tabsheet');
    await page.click('#FigureButton');
    assert.equal(await page.isVisible('#InputSymbolsMemo'), true);
    assert.deepEqual(problems, []);
    await context.close();
  });

  test('"Group file" shows a saved group as text and as the table it was, and draws its graph', async () => {
    const { context, page } = await openApp(env.browser, env.server.url, { locale: 'de-DE' });
    await dwGroup(page);
    const grid = await page.$$eval('#OutGrid tr', (rows) => rows.map((r) => r.textContent));
    await page.click('#ViewGraph_Button');
    await page.waitForSelector('#GraphImage:not([hidden]):not([aria-busy]) svg');
    const drawn = await page.$eval('#GraphImage svg', (s) => s.innerHTML);
    await page.click('#tab-output');
    const prn = await downloaded(page, () => page.click('#SaveGroupButton'));
    assert.match(prn.bytes.toString('latin1'), /-0,656/);
    const frq = await downloaded(page, () => page.click('#save-frq'));

    // Opened from the graphics page, as the desktop's "Group file" there does.
    await page.click('#tab-graphics');
    await page.setInputFiles('#GroupFileButton', tempFile(prn.name, prn.bytes));
    await page.waitForSelector('#page-output:not([hidden]) #OutGrid');
    assert.equal(await page.textContent('#Output_Memo'), prn.bytes.toString('latin1').replace(/\r\n$/, '').replaceAll('\r\n', '\n'));
    assert.deepEqual(await page.$$eval('#OutGrid tr', (rows) => rows.map((r) => r.textContent)), grid);
    assert.equal(await page.isDisabled('#save-group-csv'), true);
    await page.click('#ViewGraph_Button');
    await page.waitForSelector('#GraphImage:not([hidden]):not([aria-busy]) svg');
    // The same graph, but for the file its last line names.
    const fromFile = await page.$eval('#GraphImage svg', (s) => s.innerHTML);
    const withoutName = (svg) => svg.slice(0, svg.lastIndexOf('<rect x="70" y="415"'));
    assert.equal(withoutName(fromFile), withoutName(drawn));
    assert.match(fromFile, /Tessmir: page-defaults-Dw\.prn/);

    // A frequency file is shown and refused, as the desktop refuses it.
    await page.click('#tab-output');
    await page.setInputFiles('#open-group-file', tempFile('page-defaults.prn', frq.bytes));
    await page.waitForFunction(() => document.getElementById('output-message')?.textContent !== '');
    assert.equal(await page.textContent('#output-message'), 'This frequency group file is only meant for spreadsheet use. Graph cannot be made');
    assert.equal(await page.isHidden('#ViewGraph_Button'), true);
    assert.equal(await page.isHidden('#group-table'), true);
    await context.close();
  });

  test('"Open graph " shows a saved graph; "Print" prints the graph alone on a landscape page', async () => {
    const { context, page } = await openApp(env.browser, env.server.url);
    await dwGroup(page);
    await page.click('#ViewGraph_Button');
    await page.waitForSelector('#GraphImage:not([hidden]):not([aria-busy]) svg');

    // The print: only the graph is on the page, which is landscape (wider than high), and one.
    await page.evaluate(() => document.documentElement.classList.add('print-graph'));
    await page.emulateMedia({ media: 'print' });
    const shown = await page.evaluate(() =>
      [...document.querySelectorAll('body *')]
        .filter((e) => e.getClientRects().length > 0 && !e.closest('#GraphImage'))
        .map((e) => e.id || e.tagName),
    );
    assert.deepEqual(shown.filter((t) => !['main', 'page-graphics'].includes(t)), []);
    const pdf = (await page.pdf({ preferCSSPageSize: true })).toString('latin1');
    const boxes = [...pdf.matchAll(/\/MediaBox \[0 0 ([\d.]+) ([\d.]+)\]/g)].map((m) => [Number(m[1]), Number(m[2])]);
    assert.equal(boxes.length, 1, 'one page');
    assert.ok(boxes[0][0] > boxes[0][1], `landscape: ${boxes[0]}`);
    await page.emulateMedia({ media: 'screen' });
    await page.evaluate(() => document.documentElement.classList.remove('print-graph'));
    // The button asks the browser to print, with the graph alone marked for it.
    await page.evaluate(() => {
      window.printed = null;
      window.print = () => (window.printed = document.documentElement.classList.contains('print-graph'));
    });
    await page.click('#print-graph');
    assert.equal(await page.evaluate(() => window.printed), true);

    const png = await downloaded(page, () => page.click('#save-graph-png'));
    await page.setInputFiles('#SeeGraphButton', tempFile(png.name, png.bytes));
    await page.waitForFunction(() => document.getElementById('opened-graph')?.complete);
    assert.deepEqual(await page.$eval('#opened-graph', (i) => [i.naturalWidth, i.naturalHeight]), [742, 447]);
    assert.equal(await page.isDisabled('#SaveGraph_Button'), true);
    // Shown again with the page; "See graph" draws the group anew.
    await page.click('#tab-symbols');
    await page.click('#tab-graphics');
    await page.waitForSelector('#opened-graph');
    await page.click('#tab-output');
    await page.click('#ViewGraph_Button');
    await page.waitForSelector('#GraphImage:not([hidden]):not([aria-busy]) svg');
    await context.close();
  });
});
