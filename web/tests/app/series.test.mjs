// Series in the browser as the desktop runs them: a series after an ended one goes on from
// its water table and salinities (the page says so) while an Open starts afresh, and a series
// goes on once its input is mended, after the water table reached the bottom of the aquifer or
// after the checks refused a later step.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { cliRun, downloaded, examples, hasLibrary, openApp, openExample, runToEnd, type, useBrowser } from './harness.mjs';
import { join } from 'node:path';

const env = useBrowser(before, after);

// The lines of record n of a result text, its heading line left out.
function record(res, n) {
  const blocks = res.split(/\r\n(?=  MONTH: )/);
  return blocks.find((b) => b.startsWith(`  MONTH: ${String(n).padStart(4)}`))?.split('\r\n').slice(1).join('\r\n');
}

async function resultText(page) {
  return (await downloaded(page, () => page.click('#save-res'))).bytes.toString('latin1');
}

describe('series as the desktop runs them', { skip: !hasLibrary && 'the library is not built' }, () => {
  test('after a series, the next goes on from its last state and says so; after an Open it starts afresh', async () => {
    const { context, page, problems } = await openApp(env.browser, env.server.url);
    await openExample(page, 'page-defaults.inp');
    await runToEnd(page);
    const first = await resultText(page);
    await page.click('#CloseOutput_Button');
    assert.equal(await page.isVisible('#page-input'), true);

    await page.click('#SaveRunButton');
    await page.waitForSelector('#continue-question');
    const note = 'This series goes on from the water table and salinities after step 12 of page-defaults.INP.';
    assert.equal(await page.textContent('#series-note'), note);
    assert.match(await page.textContent('#status'), new RegExp(`  ${note.replaceAll('.', '\\.')}$`));
    await page.click('#continue-run-to-end');
    await page.waitForSelector('#page-output:not([hidden]) #Output_Memo:not([hidden])');
    const second = await resultText(page);
    // Its record 0 reports where the series before ended, as the desktop's does.
    assert.equal(record(second, 0), record(first, 12));
    assert.notEqual(second, first);

    await page.click('#tab-input');
    await openExample(page, 'page-defaults.inp');
    await page.click('#SaveRunButton');
    await page.waitForSelector('#continue-question');
    assert.equal(await page.isHidden('#series-note'), true);
    await page.click('#continue-run-to-end');
    await page.waitForSelector('#page-output:not([hidden]) #Output_Memo:not([hidden])');
    assert.equal(await resultText(page), cliRun(join(examples, 'page-defaults.inp'), 'page-defaults.INP').res.toString('latin1'));
    assert.deepEqual(problems, []);
    await context.close();
  });

  test('the water table at the bottom of the aquifer: the mended input goes on with the step after it', async () => {
    const { context, page } = await openApp(env.browser, env.server.url);
    await openExample(page, 'page-defaults.inp');
    await type(page, 'MonthsEdit', '3');
    await type(page, 'AquifZoneEdit', '1');
    await type(page, 'WellsPumpEdit', '2');
    await page.click('#SaveRunButton');
    await page.waitForSelector('#page-output:not([hidden])');
    assert.match(await page.textContent('#output-message'), /^The watertable reached the bottom of the aquifer\./);
    await page.click('#tab-input');
    await type(page, 'AquifZoneEdit', '60');
    await type(page, 'WellsPumpEdit', '0.1');
    await page.click('#SaveRunButton');
    await page.waitForSelector('#continue-question');
    // The desktop computes the step after the bottom under the bottom's number.
    assert.equal(await page.textContent('#continue-question'), 'Do you wish to continue with the next time step 2');
    await page.click('#continue-run-to-end');
    await page.waitForSelector('#page-output:not([hidden]) #Output_Memo:not([hidden])');
    const res = await resultText(page);
    assert.deepEqual([...res.matchAll(/^ {2}MONTH: +(\d+)/gm)].map((m) => Number(m[1])), [0, 1, 2, 3, 4]);
    await context.close();
  });

  test('a later step the checks refuse: the records stay, and the mended input computes that step', async () => {
    const { context, page } = await openApp(env.browser, env.server.url);
    await openExample(page, 'page-defaults.inp');
    await page.click('#SaveRunButton');
    await page.click('#continue-yes');
    await page.click('#changes-yes');
    await page.waitForSelector('#input-changes');
    await type(page, 'TotPorRootEdit', '1.5');
    await page.click('#SaveRunButton');
    await page.waitForSelector('#page-output:not([hidden])');
    assert.match(await page.textContent('#Output_Memo'), / CALCULATIONS COULD NOT BE DONE\n Please adjust the input\.$/);
    await page.click('#tab-input');
    assert.match(await page.textContent('#run-steps'), /goes on with the step after time step 1/);
    await type(page, 'TotPorRootEdit', '0.5');
    await page.click('#SaveRunButton');
    await page.waitForSelector('#continue-question');
    assert.equal(await page.textContent('#continue-question'), 'Do you wish to continue with the next time step 3');
    await page.click('#continue-run-to-end');
    await page.waitForSelector('#page-output:not([hidden]) #Output_Memo:not([hidden])');
    // As if the refused change had never been typed.
    assert.equal(await resultText(page), cliRun(join(examples, 'page-defaults.inp'), 'page-defaults.INP').res.toString('latin1'));
    await context.close();
  });
});
