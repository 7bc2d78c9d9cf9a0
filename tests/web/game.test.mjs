// The browser build played in Debian's headless Chromium, served by the real score server.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { cpSync, mkdirSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import {
  ScoreServer, canvasPixels, canvasShowsOneOf, frameWidth, gameEndingWithAScore, headlessFrames, introCycle,
  loadReferences, openGame, programs, recordedGame, serverAndBrowserForFile, waitFor,
} from './support.mjs';

const playBand = [0, 240, frameWidth, 23];
const bartenderColumn = [290, 0, 90, 240];

let server;
let browser;
serverAndBrowserForFile((started) => ({ server, browser } = started));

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

describe('the menu', () => {
  test('an open menu holds the game until it closes; a key held into a dialog does not act in it', async () => {
    const context = await browser.newContext();
    const page = await openGame(context, server.origin);
    // The keyboard is looked at once per tick (the right arrow first).
    const ticks = () => page.evaluate(() => window.sandolinPage.keySamples[0x27] || 0);
    await waitFor(async () => (await ticks()) > 10, 'the game to tick');
    const title = page.locator('#menubar .title').first();
    await title.click();
    const heldFrom = await ticks();
    // How long the menu stays open is what is under test.
    await page.waitForTimeout(1000);
    assert.ok((await ticks()) <= heldFrom + 1, 'no ticks while the menu is open');
    await title.click();
    await waitFor(async () => (await ticks()) > heldFrom + 5, 'the game to tick again');

    // Enter held as the information dialog opens does not press its OK button.
    await page.keyboard.down('Enter');
    await page.locator('#menubar .title').nth(1).click();
    await page.locator('#menubar [data-command="40002"]').click();
    const ok = page.locator('dialog[open] [data-control="1"]');
    await ok.waitFor();
    await page.keyboard.down('Enter');
    assert.equal(await page.locator('dialog[open]').count(), 1, 'the held Enter is kept from the dialog');
    await page.keyboard.up('Enter');
    await page.keyboard.press('Enter');
    await waitFor(() => page.evaluate(() => document.querySelectorAll('dialog[open]').length === 0), 'Enter to close it');
    await context.close();
  });
});

describe('the registration', () => {
  test('typed into the HTML dialogs reaches the score server that serves the page and is ranked', async () => {
    server.addUser('ann@example.org', 'Ann', 'secret1');
    const context = await browser.newContext();
    const page = await openGame(context, server.origin, `?clock=virtual&script=${gameEndingWithAScore()}`);
    const yes = page.locator('dialog[open] [data-control="6"]');
    await yes.waitFor({ timeout: 60000 });
    await yes.click();

    const user = page.locator('dialog[open] [data-control="1003"]');
    const password = page.locator('dialog[open] [data-control="1004"]');
    await user.waitFor();
    assert.equal(await password.getAttribute('type'), 'password', 'the password is hidden');
    await user.fill('ann@example.org');
    await password.fill('secret1');
    await password.press('Enter');

    // OK in the message box opens the account page, in a new tab, on the server of the page.
    const ok = page.locator('dialog[open] [data-answer="1"]');
    await ok.waitFor({ timeout: 30000 });
    const newTab = context.waitForEvent('page');
    await ok.click();
    const account = await newTab;
    assert.ok(account.url().startsWith(`${server.origin}/user/default.asp`), account.url());
    await waitFor(() => page.evaluate(() => document.querySelectorAll('dialog[open]').length === 0), 'the dialogs to close');
    const ranked = server.top();
    assert.match(ranked, /^1\t[1-9]\d*\tAnn$/m);
    const stored = await page.evaluate(() => localStorage.getItem('sandolin:SOFTWARE\\brimlo\\Sandolin'));
    assert.match(stored, /\nlastLogin\tstring\tann@example\.org\n/);
    await context.close();
  });
});

describe('the sound', () => {
  test('the output plays with the music on and is silent with music and effects off', async () => {
    const context = await browser.newContext();
    const page = await openGame(context, server.origin);
    const level = () => page.evaluate(() => window.sandolinPage.sound.level());
    await waitFor(async () => (await level()) > 0.01, 'the song to be heard');

    for (const command of [40032, 40034]) {
      await page.locator('#menubar .title').nth(3).click();
      await page.locator(`#menubar [data-command="${command}"]`).click();
      await waitFor(async () => (await page.locator(`#menubar [data-command="${command}"]`).getAttribute('aria-checked')) === 'false',
        'the mark to go');
    }
    await waitFor(async () => (await level()) < 1e-5, 'silence');
    await context.close();
  });
});

describe('touch', () => {
  test('a tap starts the game and pressing and releasing serve slides a glass', async () => {
    const context = await browser.newContext({ hasTouch: true });
    const page = await openGame(context, server.origin);
    await loadReferences(page, 'intro', headlessFrames(introCycle));
    await loadReferences(page, 'play', headlessFrames([60], '20 tap enter\n'));
    await waitFor(() => canvasShowsOneOf(page, 'intro'), 'the intro');
    const canvas = await page.locator('#frame').boundingBox();
    await page.touchscreen.tap(canvas.x + canvas.width / 2, canvas.y + canvas.height / 2);
    await waitFor(() => canvasShowsOneOf(page, 'play', playBand), 'the play scene after the tap');

    const serve = await page.locator('#touch .serve').boundingBox();
    const point = { x: serve.x + serve.width / 2, y: serve.y + serve.height / 2 };
    const touch = await context.newCDPSession(page);
    const played = () => page.evaluate(() => window.sandolinPage.sound.effectsPlayed.filter((id) => id === 230).length);
    const before = await played();
    await touch.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [point] });
    // Released once the program has taken the press.
    await page.waitForFunction(() => window.sandolinPage.keys.length === 0);
    await touch.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    await waitFor(async () => (await played()) > before, 'the glass to slide (effect 230)');
    await context.close();
  });
});

describe('game controllers', () => {
  test('the start button of a controller in the standard mapping starts the game', async () => {
    const context = await browser.newContext();
    // A controller as the Gamepad API reports it, its start button held by the test.
    await context.addInitScript(() => {
      const buttons = Array.from({ length: 17 }, () => ({ pressed: false, value: 0 }));
      window.sandolinTestPad = { index: 0, connected: true, mapping: 'standard', axes: [0, 0, 0, 0], buttons };
      navigator.getGamepads = () => [window.sandolinTestPad];
    });
    const page = await openGame(context, server.origin);
    await loadReferences(page, 'intro', headlessFrames(introCycle));
    await loadReferences(page, 'play', headlessFrames([60], '20 tap enter\n'));
    await waitFor(() => canvasShowsOneOf(page, 'intro'), 'the intro');
    await page.evaluate(() => { window.sandolinTestPad.buttons[9].pressed = true; });
    await waitFor(() => canvasShowsOneOf(page, 'play', playBand), 'the play scene after start');
    await page.evaluate(() => { window.sandolinTestPad.buttons[9].pressed = false; });
    await context.close();
  });
});

describe('bad conditions', () => {
  test('full screen shows the frame at the largest whole-number scale beside the panel', async () => {
    const context = await browser.newContext({ viewport: { width: 1280, height: 720 } });
    const page = await openGame(context, server.origin);
    await page.locator('#menubar .fullscreen').click();
    await waitFor(() => page.evaluate(() => document.fullscreenElement !== null), 'full screen');
    const scale = await page.evaluate(() => {
      const menu = document.getElementById('menubar').offsetHeight;
      return Math.floor(Math.min((innerWidth - 127) / 420, (innerHeight - menu) / 263));
    });
    assert.ok(scale >= 2);
    await waitFor(async () => (await page.locator('#frame').boundingBox()).width === 420 * scale, 'the scaled frame');
    assert.equal(await page.evaluate(() => getComputedStyle(document.getElementById('frame')).imageRendering), 'pixelated');
    await context.close();
  });

  test('a hidden page stops the game\'s clock, so it does not catch up the ticks it missed', async () => {
    const context = await browser.newContext();
    const page = await openGame(context, server.origin);
    // The keyboard is looked at once per tick while the page is in front (the right arrow first).
    const ticks = () => page.evaluate(() => window.sandolinPage.keySamples[0x27] || 0);
    await waitFor(async () => (await ticks()) > 10, 'the game to tick');
    const hiddenAt = await ticks();
    // Hidden for 3 s in which the page gets no turn at all, as a background tab's timers are held
    // back by the browser; the time is what is under test.
    await page.evaluate(() => {
      const setHidden = (value) => {
        Object.defineProperty(document, 'hidden', { value, configurable: true });
        document.dispatchEvent(new Event('visibilitychange'));
      };
      setHidden(true);
      const end = performance.now() + 3000;
      while (performance.now() < end);
      setHidden(false);
    });
    await waitFor(async () => (await ticks()) > hiddenAt, 'the game to tick again');
    assert.ok((await ticks()) < hiddenAt + 40, 'no burst of the 75 ticks that 3 s hold');
    await context.close();
  });

  const cases = [
    {
      name: 'a browser without WebAssembly gets a readable message instead of a blank canvas',
      prepare: (context) => context.addInitScript(() => { delete window.WebAssembly; }),
      check: async (page) => {
        await page.locator('#message:not([hidden])').waitFor();
        assert.match(await page.locator('#message').innerText(), /WebAssembly/);
        assert.equal(await page.locator('#game').isHidden(), true);
      },
    },
    {
      name: 'a soundfont that does not come leaves the game playing without music',
      prepare: (context) => context.route('**/*.sf2', (route) => route.abort()),
      check: async (page) => {
        await waitFor(() => page.evaluate(() => window.sandolinPage && window.sandolinPage.framesDrawn > 100), 'play');
        assert.equal(await page.evaluate(() => window.sandolinPage.sound.synth), null);
      },
    },
    {
      name: 'settings without localStorage last for the session',
      prepare: (context) => context.addInitScript(() => {
        Object.defineProperty(window, 'localStorage', { get() { throw new Error('storage is disabled'); } });
      }),
      check: async (page) => {
        await waitFor(() => page.evaluate(() => window.sandolinPage && window.sandolinPage.framesDrawn > 0), 'a frame');
        const english = await page.locator('#panel').innerText();
        await page.locator('#menubar .title').nth(4).click();
        await page.locator('#menubar [data-command="40026"]').click();
        await waitFor(async () => (await page.locator('#panel').innerText()) !== english, 'German in the panel');
        assert.equal(await page.locator('#menubar [data-command="40026"]').getAttribute('aria-checked'), 'true');
      },
    },
  ];
  for (const { name, prepare, check } of cases) {
    test(name, async () => {
      const context = await browser.newContext();
      await prepare(context);
      const page = await context.newPage();
      await page.goto(`${server.origin}/play/`);
      await check(page);
      await context.close();
    });
  }
});

// The game of the score server's end-to-end test, played by the headless program and recorded; the
// page's server serves a copy of the web files with that replay, a damaged copy of it, and nothing
// under a third name.
describe('a replay named by the page\'s address', () => {
  let game;
  let webRoot;
  let replayServer;
  before(async () => {
    let script = '60 tap space\n';
    for (let tick = 100; tick < 580; tick += 40)
      script += `${tick} down space\n${tick + 2} up space\n`;
    game = recordedGame(`${script}dialog 135 no\n`, 700);
    webRoot = mkdtempSync(join(tmpdir(), 'sandolin-web-root-'));
    cpSync(programs.webRoot, webRoot, { recursive: true });
    mkdirSync(join(webRoot, 'replays'));
    writeFileSync(join(webRoot, 'replays', 'game.replay'), game.bytes);
    writeFileSync(join(webRoot, 'replays', 'cut.replay'), game.bytes.subarray(0, game.bytes.length - 7));
    replayServer = await new ScoreServer([], webRoot).start();
  });
  after(async () => {
    await replayServer?.stop();
    if (webRoot)
      rmSync(webRoot, { recursive: true, force: true });
  });

  test('is played as it was recorded to its last frame\'s score band, whatever keys are pressed', async () => {
    assert.ok(game.outcome.score > 0, 'the recorded game scored');
    const context = await browser.newContext();
    const page = await openGame(context, replayServer.origin, '?replay=/play/replays/game.replay&clock=virtual');
    await loadReferences(page, 'end', [game.lastFrame]);
    for (const key of ['Enter', 'Space', 'ArrowDown', 'ArrowUp', 'Space'])
      await page.keyboard.press(key);
    await waitFor(() => canvasShowsOneOf(page, 'end', playBand), 'the recorded game\'s final score band', 60000);
    await waitFor(() => page.locator('#message:not([hidden])').isVisible(), 'the end of the replay', 60000);
    assert.match(await page.locator('#message').innerText(), /replay has ended/);
    assert.ok(await canvasShowsOneOf(page, 'end', playBand), 'the score band stayed the recorded one');
    await context.close();
  });

  const refusals = [
    ['a damaged replay', '/play/replays/cut.replay', /The replay cannot be played: the replay file is damaged or cut short/],
    ['a replay that is not there', '/play/replays/missing.replay', /could not be loaded \(there is no such replay\)/],
    ['a replay from another site', 'http://example.com/replays/1', /only be watched from this site/],
    ['a replay from another host by a protocol-relative path', '//example.com/replays/1', /only be watched from this site/],
  ];
  for (const [what, path, message] of refusals) {
    test(`${what} gives a readable message instead of a game`, async () => {
      const context = await browser.newContext();
      const page = await context.newPage();
      await page.goto(`${replayServer.origin}/play/?replay=${encodeURIComponent(path)}&clock=virtual`);
      await page.locator('#message:not([hidden])').waitFor();
      assert.match(await page.locator('#message').innerText(), message);
      assert.equal(await page.locator('#game').isHidden(), true);
      await context.close();
    });
  }
});
