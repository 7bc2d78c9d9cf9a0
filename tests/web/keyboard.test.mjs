// The page played with the keyboard alone, and what it tells assistive technology.
import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import {
  canvasShowsOneOf, gameEndingWithAScore, headlessFrames, introCycle, loadReferences, openGame,
  serverAndBrowserForFile, settingsItem, waitFor,
} from './support.mjs';

let server;
let browser;
serverAndBrowserForFile((started) => ({ server, browser } = started));

// Where the keyboard is: the canvas ("frame"), a menu title or item by its text, a panel button.
const focused = (page) => page.evaluate(() => {
  const element = document.activeElement;
  if (element.id === 'frame')
    return 'frame';
  const where = element.closest('#panel') ? 'panel' : element.classList.contains('title') ? 'title' :
    element.classList.contains('item') ? 'item' : element.tagName.toLowerCase();
  return `${where}:${element.dataset.command || ''}:${element.textContent.trim()}`;
});
const menu = (page, index) => page.locator('#menubar .popup').nth(index);
const openMenus = (page) => page.locator('#menubar .popup:not([hidden])').count();

describe('the keyboard', () => {
  test('opens and walks the menus, reaches the panel, and reaches the game only from the picture', async () => {
    const context = await browser.newContext();
    const page = await openGame(context, server.origin);
    await loadReferences(page, 'intro', headlessFrames(introCycle));
    await waitFor(() => canvasShowsOneOf(page, 'intro'), 'the intro');
    assert.equal(await focused(page), 'frame');

    // F10 opens the first menu at its first item; Down moves in it; Right goes to the next menu;
    // Escape closes it and gives the keyboard back to the picture.
    await page.keyboard.press('F10');
    assert.equal(await openMenus(page), 1);
    assert.match(await focused(page), /^item:40001:/);
    await page.keyboard.press('ArrowDown');
    assert.match(await focused(page), /^item:40028:/);
    await page.keyboard.press('ArrowUp');
    await page.keyboard.press('ArrowUp');
    assert.match(await focused(page), /^item:40024:/, 'Up from the first item wraps to the last');
    await page.keyboard.press('ArrowRight');
    assert.match(await focused(page), /^item:40002:/);
    assert.equal(await menu(page, 1).isVisible(), true);
    assert.equal(await menu(page, 0).isVisible(), false);
    await page.keyboard.press('Escape');
    assert.equal(await openMenus(page), 0);
    assert.equal(await focused(page), 'frame');

    // Enter on a focused title opens its menu instead of starting the game; the language chosen
    // there becomes the page's.
    await page.keyboard.press('Shift+Tab');
    await page.keyboard.press('Shift+Tab');
    assert.match(await focused(page), /^title:/);
    await page.keyboard.press('Enter');
    assert.equal(await menu(page, 4).isVisible(), true);
    assert.equal(await page.locator('#menubar .title').nth(4).getAttribute('aria-expanded'), 'true');
    assert.match(await focused(page), /^item:40025:/);
    await page.keyboard.press('ArrowDown');
    assert.match(await focused(page), /^item:40036:/);
    await page.keyboard.press('Enter');
    await waitFor(() => page.evaluate(() => document.documentElement.lang === 'fr'), 'the page in French');
    assert.equal(await page.locator('#menubar [data-command="40036"]').getAttribute('aria-checked'), 'true');
    assert.equal(await focused(page), 'frame');
    assert.ok(await canvasShowsOneOf(page, 'intro'), 'no game was started by those keys');

    // Space on a title opens its menu too, and Escape gives the keyboard back to the title.
    await page.keyboard.press('Shift+Tab');
    await page.keyboard.press('Shift+Tab');
    await page.keyboard.press('Space');
    assert.equal(await openMenus(page), 1);
    await page.keyboard.press('Escape');
    assert.equal(await openMenus(page), 0);
    assert.match(await focused(page), /^title:/);
    await page.keyboard.press('Tab');
    await page.keyboard.press('Tab');
    assert.equal(await focused(page), 'frame');

    // A menu opened with the mouse closes with Escape.
    await page.locator('#menubar .title').nth(1).click();
    assert.equal(await openMenus(page), 1);
    await page.keyboard.press('Escape');
    assert.equal(await openMenus(page), 0);
    assert.equal(await focused(page), 'frame');

    // Tab goes on from the picture to the panel's buttons; Enter on the first shows how to play.
    await page.keyboard.press('Tab');
    assert.match(await focused(page), /^panel:/);
    await page.keyboard.press('Tab');
    assert.match(await focused(page), /^panel:/);
    await page.keyboard.press('Shift+Tab');
    await page.keyboard.press('Enter');
    const dialog = page.locator('dialog[open]');
    await dialog.waitFor();
    assert.ok(await canvasShowsOneOf(page, 'intro'), 'Enter on a panel button does not start the game');
    await page.keyboard.press('Enter');
    await waitFor(async () => (await page.locator('dialog[open]').count()) === 0, 'the dialog to close');
    assert.equal(await focused(page), 'frame');

    // With the picture focused again, Enter starts the game.
    await page.keyboard.press('Enter');
    await waitFor(async () => !(await canvasShowsOneOf(page, 'intro')), 'the game to start');
    await context.close();
  });

  test('plays a registration in German with the keyboard alone; the dialogs and fields are named', async () => {
    server.addUser('dora@example.org', 'Dora', 'secret2');
    const context = await browser.newContext();
    await context.addInitScript((item) => {
      if (!localStorage.getItem(item))
        localStorage.setItem(item, 'sandolin-settings 1\nlanguage\tnumber\t2\n');
    }, settingsItem);
    const page = await openGame(context, server.origin, `?clock=virtual&script=${gameEndingWithAScore()}`);
    assert.equal(await page.evaluate(() => document.documentElement.lang), 'de');

    // The best-score prompt: Yes is its default button.
    await page.locator('dialog[open] [data-control="6"]').waitFor({ timeout: 60000 });
    const prompt = page.getByRole('dialog');
    assert.notEqual((await prompt.getAttribute('aria-labelledby')) || '', '');
    await page.keyboard.press('Enter');

    // Each field is named by the group box around it.
    const userField = page.locator('dialog[open] [data-control="1003"]');
    await userField.waitFor();
    const nameOf = (field) => field.evaluate((element) => document.getElementById(element.getAttribute('aria-labelledby')).textContent);
    const user = page.getByRole('textbox', { name: await nameOf(userField), exact: true });
    assert.ok(await user.evaluate((element) => element === document.activeElement), 'the user name has the keyboard');
    const passwordField = page.locator('dialog[open] [data-control="1004"]');
    assert.equal(await page.getByLabel(await nameOf(passwordField), { exact: true }).getAttribute('type'), 'password');
    const registration = page.getByRole('dialog');
    assert.match(await registration.evaluate((element) => document.getElementById(element.getAttribute('aria-labelledby')).textContent),
      /\(\d+\)/, 'the dialog is named by its caption');
    await page.keyboard.type('dora@example.org');
    await page.keyboard.press('Tab');
    await page.keyboard.type('secret2');
    await page.keyboard.press('Enter');

    // The message box of the accepted score, named and with the game's German button words.
    const box = page.getByRole('alertdialog');
    await box.waitFor({ timeout: 30000 });
    assert.deepEqual(await box.locator('button').allInnerTexts(), ['OK', 'Abbruch']);
    assert.notEqual(await box.evaluate((element) => document.getElementById(element.getAttribute('aria-labelledby')).textContent), '');
    const newTab = context.waitForEvent('page');
    await page.keyboard.press('Enter');
    const account = await newTab;
    assert.ok(account.url().startsWith(`${server.origin}/user/default.asp`), account.url());
    await waitFor(() => page.evaluate(() => document.querySelectorAll('dialog[open]').length === 0), 'the dialogs to close');
    assert.match(server.top(), /\tDora$/m);
    await context.close();
  });
});
