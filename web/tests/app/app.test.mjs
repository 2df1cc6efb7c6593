// The web app in headless Chromium, as a user works with it: an input file opened through the
// file input, fields changed, series run and stepped with input changes, the files downloaded
// and compared with the native kestramo-cli's, groups and graphs, the page's messages, the
// whole path by keyboard, a German env.browser, a shared link, and an accessibility audit.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { cli, cliRun, downloaded, examples, hasLibrary, openApp, openExample, runToEnd, settled, type, useBrowser, waitLimit } from './harness.mjs';

const require = createRequire(import.meta.url);
const skip = !hasLibrary && 'the library is not built';

const env = useBrowser(before, after);

function tempFile(name, bytes) {
  const path = join(mkdtempSync(join(tmpdir(), 'kestramo-web-')), name);
  writeFileSync(path, bytes);
  return path;
}

describe('a series in the browser', { skip }, () => {
  test('an example opened, a field changed, run to the end: the .res and .frq are the CLI\'s', async () => {
    const { context, page, problems } = await openApp(env.browser, env.server.url);
    await openExample(page, 'page-defaults.inp');
    await type(page, 'RainEdit', '0.12');
    const saved = await downloaded(page, () => page.click('#save-input'));
    assert.equal(saved.name, 'page-defaults.INP');
    assert.match(saved.bytes.toString('latin1'), /0\.12/);
    await runToEnd(page);
    const res = await downloaded(page, () => page.click('#save-res'));
    const frq = await downloaded(page, () => page.click('#save-frq'));
    assert.equal(res.name, 'page-defaults.res');
    assert.equal(frq.name, 'page-defaults.frq');
    const native = cliRun(tempFile('x.inp', saved.bytes), 'page-defaults.INP');
    assert.ok(res.bytes.equals(native.res), 'the .res is the CLI\'s');
    assert.ok(frq.bytes.equals(native.frq), 'the .frq is the CLI\'s');
    assert.deepEqual(problems, []);
    await context.close();
  });

  test('a step with an input change between steps goes on from the state of the step before', async () => {
    const { context, page } = await openApp(env.browser, env.server.url);
    await openExample(page, 'page-defaults.inp');
    const original = await downloaded(page, () => page.click('#save-input'));
    await page.click('#SaveRunButton');
    await page.waitForSelector('#continue-question');
    assert.equal(await page.textContent('#continue-question'), 'Do you wish to continue with the next time step 2');
    await page.click('#continue-yes');
    await page.click('#changes-yes');
    await page.waitForSelector('#input-changes');
    await type(page, 'RainEdit', '0.2');
    await page.click('#SaveRunButton');
    await page.waitForSelector('#continue-question');
    assert.equal(await page.textContent('#continue-question'), 'Do you wish to continue with the next time step 3');
    await page.click('#continue-no');
    await page.waitForSelector('#page-output:not([hidden])');
    const res = await downloaded(page, () => page.click('#save-res'));
    // The CLI types the same change on the page before step 2.
    const dir = mkdtempSync(join(tmpdir(), 'kestramo-web-'));
    writeFileSync(join(dir, 'page-defaults.INP'), original.bytes);
    writeFileSync(join(dir, 'changes.csv'), 'step,Pp\n2,0.2\n');
    const full = cliRun(join(dir, 'page-defaults.INP'), 'page-defaults.INP');
    execFileSync(cli, ['run', 'page-defaults.INP', '--changes', 'changes.csv'], { cwd: dir, stdio: 'ignore' });
    const native = readFileSync(join(dir, 'page-defaults.res'), 'latin1').split(`${dir}/`).join('');
    // Records 0 to 2 of the series with the change, then the discontinued series ends there.
    const records = (text) => text.split(/(?=^ {2}MONTH:)/m).slice(0, 4).join('').trimEnd();
    assert.equal(res.bytes.toString('latin1').trimEnd(), records(native));
    assert.notEqual(records(native), records(full.res.toString('latin1')), 'the change made a difference');
    await context.close();
  });

  test('a group as a table, copied as the desktop copies it, saved as .prn and CSV as the CLI writes them, and its graph', async () => {
    const { context, page } = await openApp(env.browser, env.server.url);
    await context.grantPermissions(['clipboard-read', 'clipboard-write'], { origin: env.server.url });
    await openExample(page, 'page-defaults.inp');
    await runToEnd(page);
    await page.click('#Group_Button');
    await page.check('#RadioButton5'); // Depth of the water table (Dw)
    await page.click('#Go_Button');
    await page.waitForSelector('#OutGrid');
    assert.equal(await page.textContent('#OutGrid thead'), 'Month Dw');
    await page.click('#ClipButton');
    const clip = await page.evaluate(() => navigator.clipboard.readText());
    assert.match(clip, /^Month\t Dw\r0\t-[0-9.]+\r1\t/);
    assert.doesNotMatch(clip, /\n|\r$/);

    const res = await downloaded(page, () => page.click('#save-res'));
    const resPath = tempFile('page-defaults.res', res.bytes);
    const prn = await downloaded(page, () => page.click('#SaveGroupButton'));
    assert.equal(prn.name, 'page-defaults-Dw.prn');
    const nativePrn = execFileSync(cli, ['group', 'Dw', resPath]).toString('latin1').split(resPath).join('page-defaults.res');
    assert.equal(prn.bytes.toString('latin1'), nativePrn);
    const csv = await downloaded(page, () => page.click('#save-group-csv'));
    assert.equal(csv.bytes.toString('latin1'), execFileSync(cli, ['group', 'Dw', resPath, '--format', 'csv']).toString('latin1'));

    await page.click('#ViewGraph_Button');
    await page.waitForSelector('#GraphImage:not([hidden]):not([aria-busy]) svg');
    const svg = await downloaded(page, () => page.click('#SaveGraph_Button'));
    assert.equal(svg.name, 'page-defaults-Dw.svg');
    assert.match(svg.bytes.toString('utf8'), /^<\?xml|^<svg/);
    const png = await downloaded(page, () => page.click('#save-graph-png'));
    assert.deepEqual([...png.bytes.subarray(0, 4)], [0x89, 0x50, 0x4e, 0x47]);
    assert.equal(png.bytes.readUInt32BE(16), 742);
    assert.equal(png.bytes.readUInt32BE(20), 447);
    await context.close();
  });
});

describe('the input page', { skip }, () => {
  test('the field checks: a text that is no number, an area above unity, the Ntst limit, Gw while typed', async () => {
    const { context, page } = await openApp(env.browser, env.server.url);
    await type(page, 'AreaAEdit', 'abc');
    assert.equal(await page.textContent('#AreaAEdit-message'), 'abc is not a valid real');
    assert.equal(await page.inputValue('#AreaAEdit'), '0');
    await type(page, 'AreaAEdit', '1.2');
    assert.equal(await page.textContent('#AreaAEdit-message'), 'The irrigated area fraction cannot be greater than unity');
    assert.equal(await page.inputValue('#AreaAEdit'), '1');
    for (const id of ['AreaBEdit', 'IrrBEdit', 'EvapBEdit', 'RiceBCombo', 'EvapUEdit']) assert.ok(await page.isDisabled(`#${id}`), id);
    assert.equal(await page.inputValue('#AreaBEdit'), '-1');
    await page.selectOption('#TimeStepCombo', '1');
    await settled(page);
    await type(page, 'MonthsEdit', '140');
    assert.equal(await page.textContent('#MonthsEdit-message'), 'The number of weeks for calculations cannot be more than 132');
    assert.equal(await page.inputValue('#MonthsEdit'), '132');
    await page.fill('#WellsPumpEdit', '0');
    await settled(page);
    assert.ok(await page.isDisabled('#WellsUseEdit'));
    assert.equal(await page.inputValue('#WellsUseEdit'), '-1');
    await context.close();
  });

  test('the explanation of a label and of a field, cut at 70 characters', async () => {
    const { context, page } = await openApp(env.browser, env.server.url);
    await page.click('#StorEffALabel');
    assert.equal(await page.textContent('#ExplainEdit1'), 'Storage efficiency of water in the soil of the irrigated land under   ');
    assert.equal(await page.textContent('#ExplainEdit2'), 'group A crops (fraction, 0<FsA<1)');
    await page.focus('#RootZoneEdit');
    assert.ok(await page.$eval('#ExplainEdit1', (e) => getComputedStyle(e).visibility === 'hidden'));
    assert.equal(await page.textContent('#ExplainEdit2'), 'Thickness of the root zone (m)');
    await context.close();
  });

  test('a German browser shows and reads commas; the input file keeps its points', async () => {
    const en = await openApp(env.browser, env.server.url);
    await openExample(en.page, 'page-defaults.inp');
    const enSaved = await downloaded(en.page, () => en.page.click('#save-input'));
    await en.context.close();

    const { context, page } = await openApp(env.browser, env.server.url, { locale: 'de-DE' });
    await openExample(page, 'page-defaults.inp');
    assert.equal(await page.inputValue('#AreaAEdit'), '0,5');
    await type(page, 'AreaBEdit', '0.3');
    assert.equal(await page.inputValue('#AreaBEdit'), '0,3');
    const saved = await downloaded(page, () => page.click('#save-input'));
    assert.ok(saved.bytes.equals(enSaved.bytes), 'the same input file whatever the language');
    await runToEnd(page);
    await page.click('#Group_Button');
    await page.check('#RadioButton1');
    await page.click('#Go_Button');
    await page.waitForSelector('#OutGrid');
    assert.match(await page.textContent('#OutGrid tbody'), /\d,\d/);
    await context.close();
  });

  test('a scenario shared as a link opens with the same input file', async () => {
    const { context, page } = await openApp(env.browser, env.server.url);
    await context.grantPermissions(['clipboard-read', 'clipboard-write'], { origin: env.server.url });
    await openExample(page, 'weekly-no-drains.inp');
    const saved = await downloaded(page, () => page.click('#save-input'));
    await page.click('#share-link');
    await page.waitForFunction(() => location.hash.startsWith('#inp='));
    const link = page.url();
    assert.ok(new URL(link).hash.length > 20);
    const other = await openApp(env.browser, env.server.url, { hash: new URL(link).hash });
    assert.equal(await other.page.textContent('#FileNameLabel'), 'weekly-no-drains.inp');
    const again = await downloaded(other.page, () => other.page.click('#save-input'));
    assert.ok(again.bytes.equals(saved.bytes));
    await other.context.close();
    await context.close();
  });

  test('the whole path by keyboard: open, change a field, run to the end, a group and its graph', async () => {
    const { context, page } = await openApp(env.browser, env.server.url);
    // Tab from the start of the page to a control, at most a few hundred times.
    const tabTo = async (selector) => {
      for (let i = 0; i < 300; ++i) {
        if (await page.evaluate((s) => document.activeElement?.matches(s) ?? false, selector)) return;
        await page.keyboard.press('Tab');
      }
      assert.fail(`${selector} cannot be reached with Tab`);
    };
    await tabTo('#open-input');
    const [chooser] = await Promise.all([page.waitForEvent('filechooser'), page.keyboard.press('Space')]);
    await chooser.setFiles(join(examples, 'page-defaults.inp'));
    await page.waitForFunction(() => document.getElementById('FileNameLabel')?.textContent === 'page-defaults.inp');
    await tabTo('#RainEdit');
    await page.keyboard.press('Control+A');
    await page.keyboard.type('0.11');
    await page.keyboard.press('Tab');
    await page.focus('#Title1_Edit');
    await tabTo('#SaveRunButton');
    await page.keyboard.press('Enter');
    await page.waitForSelector('#continue-yes');
    assert.ok(await page.evaluate(() => document.activeElement?.id === 'continue-yes'));
    await tabTo('#continue-run-to-end');
    await page.keyboard.press('Enter');
    await page.waitForSelector('#page-output:not([hidden])');
    await page.focus('#heading-output');
    await tabTo('#Group_Button');
    await page.keyboard.press('Enter');
    await tabTo('#Go_Button');
    await page.keyboard.press('Enter');
    await page.waitForSelector('#OutGrid');
    await tabTo('#ViewGraph_Button');
    await page.keyboard.press('Enter');
    await page.waitForSelector('#GraphImage:not([hidden]):not([aria-busy]) svg');
    await context.close();
  });

  test('every page passes an accessibility audit (axe-core), on a wide screen and a phone', async () => {
    for (const viewport of [{ width: 1280, height: 900 }, { width: 375, height: 740 }]) {
      const context = await env.browser.newContext({ viewport, bypassCSP: true });
      context.setDefaultTimeout(waitLimit);
      const page = await context.newPage();
      await page.goto(env.server.url);
      await page.waitForSelector('html[data-ready="true"]');
      await page.addScriptTag({ path: require.resolve('axe-core/axe.min.js') });
      await openExample(page, 'page-defaults.inp');
      await runToEnd(page);
      await page.click('#Group_Button');
      await page.click('#Go_Button');
      await page.waitForSelector('#OutGrid');
      for (const id of ['intro', 'input', 'figure', 'output', 'graphics', 'calibration', 'symbols', 'guide']) {
        await page.click(`#tab-${id}`);
        const result = await page.evaluate(async () => {
          // eslint-disable-next-line no-undef
          const r = await axe.run(document, { resultTypes: ['violations'] });
          return r.violations.map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(' ')).slice(0, 5).join(', ')}`);
        });
        assert.deepEqual(result, [], `${id} at ${viewport.width} px`);
      }
      await context.close();
    }
  });
});
