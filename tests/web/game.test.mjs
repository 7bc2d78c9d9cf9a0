// The browser build played in Debian's headless Chromium, served by the real score server.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import {
  ScoreServer, canvasPixels, canvasShowsOneOf, frameHeight, frameWidth, headlessFrames, introCycle, launchBrowser,
  loadReferences, openGame, virtualKey, waitFor,
} from './support.mjs';

const playBand = [0, 240, frameWidth, 23];
const bartenderColumn = [290, 0, 90, 240];

let server;
let browser;
before(async () => {
  server = await new ScoreServer().start();
  browser = await launchBrowser();
});
after(async () => {
  await browser?.close();
  await server?.stop();
});

describe('the page', () => {
  test('shows the intro as the headless program draws it; Enter starts play; Down moves the bartender', async () => {
    const context = await browser.newContext();
    const page = await openGame(context, server.origin, '?clock=virtual');
    await loadReferences(page, 'intro', headlessFrames(introCycle));
    await loadReferences(page, 'play', headlessFrames([60], '20 tap enter\n'));
    await waitFor(() => canvasShowsOneOf(page, 'intro'), 'an intro frame of the headless program');
    assert.equal(await page.evaluate(() => document.activeElement.id), 'frame', 'the keyboard is with the canvas');

    await page.keyboard.press('Enter');
    await waitFor(() => canvasShowsOneOf(page, 'play', playBand), 'the play scene\'s score band');

    const before = await canvasPixels(page, bartenderColumn);
    await page.keyboard.down('ArrowDown');
    await waitFor(async () => JSON.stringify(await canvasPixels(page, bartenderColumn)) !== JSON.stringify(before),
      'the bartender to move');
    await page.keyboard.up('ArrowDown');
    await context.close();
  });

  test('German from the HTML menu changes the panel, is stored in localStorage and shown after a reload', async () => {
    const context = await browser.newContext();
    const page = await openGame(context, server.origin);
    const panelText = () => page.evaluate(() => document.getElementById('panel').innerText);
    const english = await panelText();
    await page.locator('#menubar .title').nth(4).click();
    const german = page.locator('#menubar [data-command="40026"]');
    await german.click();
    await waitFor(async () => (await panelText()) !== english, 'the panel to change language');
    const translated = await panelText();
    assert.equal(await page.evaluate(() => document.activeElement.id), 'frame', 'the keyboard went back to the canvas');
    const stored = await page.evaluate(() => localStorage.getItem('sandolin:SOFTWARE\\brimlo\\Sandolin'));
    assert.match(stored, /\nlanguage\tnumber\t2\n/);
    assert.equal(await german.getAttribute('aria-checked'), 'true');

    await page.reload();
    await waitFor(() => page.evaluate(() => window.sandolinPage && window.sandolinPage.framesDrawn > 0), 'a frame');
    assert.equal(await panelText(), translated);
    assert.equal(await page.locator('#menubar [data-command="40026"]').getAttribute('aria-checked'), 'true');
    assert.equal(await page.locator('#menubar [data-command="40025"]').getAttribute('aria-checked'), 'false');
    await context.close();
  });
});
