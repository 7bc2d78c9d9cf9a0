// The page on phones: Chromium's mobile emulation with touch, upright and on its side.
import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdirSync } from 'node:fs';
import { join } from 'node:path';
import { gameEndingWithAScore, openGame, serverAndBrowserForFile } from './support.mjs';

let server;
let browser;
serverAndBrowserForFile((started) => ({ server, browser } = started));

// Screenshots for a person to look at, when SANDOLIN_WEB_SCREENSHOTS names a folder.
async function keepScreenshot(page, name) {
  const folder = process.env.SANDOLIN_WEB_SCREENSHOTS;
  if (!folder)
    return;
  mkdirSync(folder, { recursive: true });
  await page.screenshot({ path: join(folder, `${name}.png`) });
}

// Whether the element's box lies within the viewport.
function within(page, selector) {
  return page.evaluate((wanted) => {
    const elements = Array.from(document.querySelectorAll(wanted)).filter((element) => element.getClientRects().length > 0);
    return elements.length > 0 && elements.every((element) => {
      const box = element.getBoundingClientRect();
      return box.left >= 0 && box.top >= 0 && box.right <= innerWidth + 0.5 && box.bottom <= innerHeight + 0.5;
    });
  }, selector);
}

const phones = [
  { name: '360x640', viewport: { width: 360, height: 640 }, deviceScaleFactor: 3 },
  { name: '412x915', viewport: { width: 412, height: 915 }, deviceScaleFactor: 2.625 },
  { name: '360x640 at ratio 2', viewport: { width: 360, height: 640 }, deviceScaleFactor: 2 },
  { name: '640x360 landscape', viewport: { width: 640, height: 360 }, deviceScaleFactor: 3 },
  { name: '915x412 landscape', viewport: { width: 915, height: 412 }, deviceScaleFactor: 2.625 },
];

describe('on a phone', () => {
  for (const phone of phones) {
    test(`${phone.name}: nothing scrolls sideways; the picture, panel, touch controls and dialogs fit`, async () => {
      const context = await browser.newContext({ ...phone, isMobile: true, hasTouch: true });
      const page = await openGame(context, server.origin);
      await page.locator('#touch:not([hidden])').waitFor();
      const { scrollWidth, width, ratio, shown } = await page.evaluate(() => ({
        scrollWidth: document.scrollingElement.scrollWidth, width: innerWidth, ratio: devicePixelRatio,
        shown: document.getElementById('frame').getBoundingClientRect().width,
      }));
      assert.ok(scrollWidth <= width, `the page is ${scrollWidth} px wide in ${width}`);
      assert.ok(shown <= width + 0.5, `the picture is ${shown} px wide`);
      // Narrower than the picture, the page shows it at its width; wider, at whole device pixels.
      if (width < 420)
        assert.ok(Math.abs(shown - width) < 1, `the picture (${shown} px) takes the width`);
      else
        assert.ok(Math.abs(shown * ratio / 420 - Math.round(shown * ratio / 420)) < 0.01, 'a whole-number scale');
      assert.equal(await page.evaluate(() => getComputedStyle(document.getElementById('frame')).imageRendering), 'pixelated');
      for (const part of ['#frame', '#panel button', '#touch button'])
        assert.ok(await within(page, part) || phone.viewport.height < 500, `${part} is on the screen`);
      // On the side the page is lower than the game: it scrolls down, never sideways.
      for (const part of ['#panel', '#touch', '#menubar'])
        assert.ok(await page.evaluate((wanted) => document.querySelector(wanted).getBoundingClientRect().right <= innerWidth + 0.5, part),
          `${part} is within the width`);
      await keepScreenshot(page, `phone-${phone.name.replace(/\W+/g, '-')}`);

      // The widest dialog (sending the game), whole on the screen.
      for (const [title, command] of [[2, 40031]]) {
        await page.locator('#menubar .title').nth(title).tap();
        await page.locator(`#menubar [data-command="${command}"]`).tap();
        const dialog = page.locator('dialog[open]');
        await dialog.waitFor();
        assert.ok(await within(page, 'dialog[open]'), 'the dialog is within the screen');
        assert.ok(await within(page, 'dialog[open] button'), 'every button of the dialog is within the screen');
        await keepScreenshot(page, `phone-${phone.name.replace(/\W+/g, '-')}-dialog-${command}`);
        await page.locator('dialog[open] [data-control="2"]').tap();
        await page.waitForFunction(() => document.querySelectorAll('dialog[open]').length === 0);
      }
      await context.close();
    });
  }

  test('360x640: the registration dialog after a game is whole on the screen, New User too', async () => {
    const context = await browser.newContext({ ...phones[0], isMobile: true, hasTouch: true });
    const page = await openGame(context, server.origin, `?clock=virtual&script=${gameEndingWithAScore()}`);
    const yes = page.locator('dialog[open] [data-control="6"]');
    await yes.waitFor({ timeout: 60000 });
    assert.ok(await within(page, 'dialog[open]'), 'the prompt is within the screen');
    await yes.tap();
    await page.locator('dialog[open] [data-control="1003"]').waitFor();
    assert.ok(await within(page, 'dialog[open]'), 'the dialog is within the screen');
    assert.ok(await within(page, 'dialog[open] button'), 'OK, Cancel and New User are within the screen');
    await keepScreenshot(page, 'phone-360x640-registration');
    await context.close();
  });
});
