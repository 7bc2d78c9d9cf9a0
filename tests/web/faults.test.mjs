// The page when things go wrong around it: the server gone, a storage that refuses writes, two
// tabs at once, downloads that fail, a pop-up blocker, a page the browser freezes.
import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import {
  ScoreServer, gameEndingWithAScore, openGame, serverAndBrowserForFile, settingsItem, ticksOf, waitFor,
} from './support.mjs';

let server;
let browser;
serverAndBrowserForFile((started) => ({ server, browser } = started), { blockPopUps: true });

const panelText = (page) => page.evaluate(() => document.getElementById('panel').innerText);

// The scripted game ends with a score; Yes at the best-score prompt opens the registration dialog.
async function registrationDialog(context, origin) {
  const page = await openGame(context, origin, `?clock=virtual&script=${gameEndingWithAScore()}`);
  const yes = page.locator('dialog[open] [data-control="6"]');
  await yes.waitFor({ timeout: 60000 });
  await yes.click();
  const user = page.locator('dialog[open] [data-control="1003"]');
  await user.waitFor();
  return { page, user, password: page.locator('dialog[open] [data-control="1004"]') };
}

describe('the score server gone', () => {
  test('a registration that finds no server leaves the dialog usable for another try', async () => {
    const gone = await new ScoreServer().start();
    const context = await browser.newContext();
    const { page, user, password } = await registrationDialog(context, gone.origin);
    const posts = [];
    page.on('request', (request) => {
      if (request.method() === 'POST')
        posts.push(request.url());
    });
    await gone.stop();
    await user.fill('ann@example.org');
    await password.fill('secret1');
    await password.press('Enter');
    const dialog = page.locator('dialog[open]:not(.box)');
    const busy = () => dialog.evaluate((element) => element.classList.contains('busy'));
    const box = page.locator('dialog.box[open]');
    await waitFor(async () => posts.length === 1 && ((await box.count()) > 0 || !(await busy())),
      'the exchange to fail');
    // A message box that tells of the failure is answered; the registration dialog stays.
    if (await box.count() > 0)
      await box.locator('button').first().click();
    await waitFor(async () => !(await busy()), 'the dialog to be usable again');
    await user.fill('bob@example.org');
    await password.press('Enter');
    await waitFor(() => posts.length === 2, 'the second try to be sent');
    await context.close();
  });

  test('a registration that finds no server tells the player what went wrong', async () => {
    const gone = await new ScoreServer().start();
    const context = await browser.newContext();
    const { page, user, password } = await registrationDialog(context, gone.origin);
    await gone.stop();
    await user.fill('ann@example.org');
    await password.fill('secret1');
    await password.press('Enter');
    const box = page.locator('dialog.box[open]');
    await box.waitFor({ timeout: 20000 });
    const said = await box.locator('.text').innerText();
    assert.match(said, /could not be registered/, said);
    assert.match(said, /Your score is kept/, said);
    await box.locator('button').first().click();
    await waitFor(async () => (await page.locator('dialog[open] [data-control="1"]').innerText()) !== 'Sending...',
      'the OK button to be offered again');
    await context.close();
  });
});

describe('settings', () => {
  test('are read from a storage that refuses every write, and changed ones last for the session', async () => {
    const context = await browser.newContext();
    // German stored earlier; now the storage is full.
    await context.addInitScript((item) => {
      localStorage.setItem(item, 'sandolin-settings 1\nlanguage\tnumber\t2\n');
      Storage.prototype.setItem = () => { throw new DOMException('The quota has been exceeded.', 'QuotaExceededError'); };
    }, settingsItem);
    const page = await openGame(context, server.origin);
    await waitFor(async () => (await page.locator('#menubar [data-command="40026"]').getAttribute('aria-checked')) === 'true',
      'the stored German');
    assert.equal(await page.evaluate(() => document.documentElement.lang), 'de');
    const german = await panelText(page);
    await page.locator('#menubar .title').nth(4).click();
    await page.locator('#menubar [data-command="40036"]').click();
    await waitFor(async () => (await panelText(page)) !== german, 'French in the panel');
    assert.equal(await page.locator('#menubar [data-command="40036"]').getAttribute('aria-checked'), 'true');
    assert.match(await page.evaluate((item) => localStorage.getItem(item), settingsItem), /\nlanguage\tnumber\t2\n/,
      'the stored text is as it was');
    await context.close();
  });

  test('two tabs keep each other\'s changes', async () => {
    const context = await browser.newContext();
    const first = await openGame(context, server.origin);
    const second = await openGame(context, server.origin);
    // The first tab changes the language; the second, opened before, then ends and stores its play time.
    await first.locator('#menubar .title').nth(4).click();
    await first.locator('#menubar [data-command="40026"]').click();
    await waitFor(() => first.evaluate((item) => /\nlanguage\tnumber\t2\n/.test(localStorage.getItem(item) || ''), settingsItem),
      'German stored');
    await second.locator('#menubar .title').first().click();
    await second.locator('#menubar [data-command="40024"]').click();
    await second.locator('#message:not([hidden])').waitFor();
    const stored = await first.evaluate((item) => localStorage.getItem(item), settingsItem);
    assert.match(stored, /\nlanguage\tnumber\t2\n/, 'the first tab\'s language');
    assert.match(stored, /\ntime\tnumber\t\d+\n/, 'the second tab\'s play time');

    // A third tab starts with both.
    const third = await openGame(context, server.origin);
    await waitFor(async () => (await third.locator('#menubar [data-command="40026"]').getAttribute('aria-checked')) === 'true',
      'German in a new tab');
    await context.close();
  });
});

describe('downloads', () => {
  const cases = [
    ['the program\'s script', '**/sandolin.*.js', /could not be loaded \(the program's script did not arrive\)/],
    ['the program', '**/sandolin.*.wasm', /could not be loaded \(the program did not arrive/],
  ];
  for (const [what, pattern, message] of cases) {
    test(`${what} that does not arrive is told as a failed download, not as a browser without WebAssembly`, async () => {
      const context = await browser.newContext();
      await context.route(pattern, (route) => route.abort('connectionreset'));
      const page = await context.newPage();
      await page.goto(`${server.origin}/play/`);
      await page.locator('#message:not([hidden])').waitFor();
      const text = await page.locator('#message').innerText();
      assert.match(text, message);
      assert.doesNotMatch(text, /WebAssembly/);
      assert.match(text, /reload the page/i);
      await context.close();
    });
  }
});

describe('pages the game opens', () => {
  test('a page asked for after the user\'s gesture has expired is offered as a link that opens it', async () => {
    server.addUser('cy@example.org', 'Cy', 'right-password');
    const context = await browser.newContext();
    const { page, user, password } = await registrationDialog(context, server.origin);
    // The server's answer is held until the key press no longer counts as the user's gesture, as
    // on a slow connection. (Headless Chromium keeps a gesture active for good: here the page is
    // told that it has expired, as a normal browser tells it after a few seconds.)
    await page.route('**/r0005.asp', async (route) => {
      await page.evaluate(() => Object.defineProperty(navigator, 'userActivation',
        { value: { isActive: false, hasBeenActive: true }, configurable: true }));
      await route.continue();
    });
    await user.fill('cy@example.org');
    await password.fill('wrong-password');
    await password.press('Enter');
    const link = page.locator('dialog[open] .opener a');
    await link.waitFor({ timeout: 30000 });
    assert.equal(context.pages().length, 1, 'no tab opened without a gesture');
    const opened = context.waitForEvent('page');
    await link.click();
    const tab = await opened;
    await tab.waitForLoadState();
    assert.match(tab.url(), /\/getpass\.asp|password/i, tab.url());
    assert.equal(await link.count(), 0, 'the link goes once used');
    await context.close();
  });
});

describe('the clock', () => {
  const cases = [
    // The browser's freeze and resume events around 3 s in which the page gets no turn.
    ['frozen by the browser for 3 s', (page) => page.evaluate(() => {
      document.dispatchEvent(new Event('freeze'));
      const end = performance.now() + 3000;
      while (performance.now() < end);
      document.dispatchEvent(new Event('resume'));
    })],
    ['given no turn for 3 s, as on a machine that was suspended', (page) => page.evaluate(() => {
      const end = performance.now() + 3000;
      while (performance.now() < end);
    })],
  ];
  for (const [what, hold] of cases) {
    test(`a page ${what} does not catch up the ticks it missed`, async () => {
      const context = await browser.newContext();
      const page = await openGame(context, server.origin);
      await waitFor(async () => (await ticksOf(page)) > 10, 'the game to tick');
      const heldAt = await ticksOf(page);
      await hold(page);
      await waitFor(async () => (await ticksOf(page)) > heldAt, 'the game to tick again');
      assert.ok((await ticksOf(page)) < heldAt + 40, 'no burst of the 75 ticks that 3 s hold');
      await context.close();
    });
  }
});
