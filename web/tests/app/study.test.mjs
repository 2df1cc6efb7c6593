// Studies in the browser: field observations over the graph and the goodness of fit, and a
// calibration with its progress, its Stop and the CLI's report.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { cli, downloaded, examples, hasLibrary, openApp, openExample, useBrowser } from './harness.mjs';

const env = useBrowser(before, after);
const observations = join(examples, 'field-observations.csv');

describe('studies in the browser', { skip: !hasLibrary && 'the library is not built' }, () => {
  test('observations over the graph and the goodness of fit as kestramo-cli compare gives it', async () => {
    const { context, page } = await openApp(env.browser, env.server.url);
    await openExample(page, 'ten-year-field.inp');
    await page.click('#SaveRunButton');
    await page.click('#continue-run-to-end');
    await page.waitForSelector('#page-output:not([hidden]) #Output_Memo:not([hidden])');
    await page.setInputFiles('#open-observations', observations);
    await page.click('#goodness-of-fit-button');
    await page.waitForSelector('#goodness-of-fit:not([hidden]) table');
    const shown = await page.$$eval('#goodness-of-fit tbody tr', (rows) => rows.map((r) => [...r.children].map((c) => c.textContent)));
    const res = await downloaded(page, () => page.click('#save-res'));
    const dir = mkdtempSync(join(tmpdir(), 'kestramo-web-'));
    writeFileSync(join(dir, 'ten-year-field.res'), res.bytes);
    const native = execFileSync(cli, ['compare', join(dir, 'ten-year-field.res'), observations]).toString();
    const rows = native.trim().split(/\r?\n/).slice(1).map((l) => l.split(','));
    assert.deepEqual(shown.map((r) => r.slice(0, 2)), rows.map((r) => r.slice(0, 2)));
    assert.deepEqual(shown.map((r) => Number(r[2])), rows.map((r) => Number(Number(r[2]).toPrecision(15))));

    await page.click('#Group_Button');
    await page.check('#RadioButton1');
    await page.click('#Go_Button');
    await page.click('#ViewGraph_Button');
    await page.waitForSelector('#GraphImage:not([hidden]):not([aria-busy]) svg');
    const withPoints = await page.$eval('#GraphImage svg', (s) => s.outerHTML.length);
    await page.click('#tab-output');
    await page.click('#clear-observations');
    await page.click('#tab-graphics');
    await page.waitForSelector('#GraphImage:not([hidden]):not([aria-busy]) svg');
    const without = await page.$eval('#GraphImage svg', (s) => s.outerHTML.length);
    assert.ok(withPoints > without, 'the measured points are drawn over the lines');
    await context.close();
  });

  test('a calibration shows its progress, gives the CLI\'s report, and Stop keeps the best so far', async () => {
    const { context, page } = await openApp(env.browser, env.server.url);
    await openExample(page, 'ten-year-field.inp');
    const base = await downloaded(page, () => page.click('#save-input'));
    await page.click('#tab-calibration');
    await page.setInputFiles('#calibration-open-observations', observations);
    await page.click('#calibrate');
    await page.waitForSelector('#calibration-report:not([hidden])');
    const report = await downloaded(page, () => page.click('#save-calibration-report'));
    assert.equal(report.name, 'ten-year-field-calibration.csv');
    const dir = mkdtempSync(join(tmpdir(), 'kestramo-web-'));
    writeFileSync(join(dir, 'ten-year-field.INP'), base.bytes);
    execFileSync(cli, ['calibrate', 'ten-year-field.INP', '--observed', observations, '--fit', 'Flr=0.2:1', '-o', 'report.csv'], {
      cwd: dir,
      stdio: 'ignore',
    });
    assert.equal(report.bytes.toString('latin1'), readFileSync(join(dir, 'report.csv'), 'latin1'));

    // Three fields and many runs take long enough to be stopped halfway.
    await page.fill('#calibration-max-runs', '20000');
    await page.click('#add-fit-row');
    await page.click('#add-fit-row');
    const rows = await page.$$('#fit-rows .fit-row');
    for (const [row, [symbol, lo, hi]] of [[rows[1], ['QH1', '0.0005', '0.005']], [rows[2], ['Go', '0', '0.3']]]) {
      await (await row.$('select')).selectOption(symbol);
      const [from, to] = await row.$$('input');
      await from.fill(lo);
      await to.fill(hi);
    }
    // Stop the moment it is offered (the runs are quick): the search ends at its next run.
    await page.evaluate(() => {
      const box = document.getElementById('calibration-progress');
      new MutationObserver((_, observer) => {
        const stop = document.getElementById('calibration-stop');
        if (!stop || box.hidden) return;
        observer.disconnect();
        stop.click();
      }).observe(box, { childList: true, subtree: true, attributes: true });
    });
    await page.click('#calibrate');
    await page.waitForSelector('#calibration-report:not([hidden])');
    assert.match(await page.textContent('#calibration-report-heading'), /stopped/);
    await context.close();
  });
});
