// What the browser tests share: the real score server serving the built web files, Debian's
// headless Chromium driven by playwright-core, and the headless program's frames to compare with.
import { spawn, spawnSync } from 'node:child_process';
import { mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { after, before } from 'node:test';
import { chromium } from 'playwright-core';

const repository = resolve(fileURLToPath(new URL('../..', import.meta.url)));
export const programs = {
  scores: process.env.SANDOLIN_SCORES || join(repository, 'build/default/scores/sandolin-scores'),
  sim: process.env.SANDOLIN_SIM || join(repository, 'build/default/tools/sim/sandolin-sim'),
  webRoot: process.env.SANDOLIN_WEB_ROOT || join(repository, 'build/web/play'),
  chromium: process.env.SANDOLIN_CHROMIUM || '/usr/bin/chromium',
};

// The built file of that name, which carries its content hash before the extension
// (sandolin.wasm is sandolin.0123456789abcdef.wasm).
export function builtFile(name, webRoot = programs.webRoot) {
  const [, stem, extension] = /^(.*)(\.[^.]+)$/.exec(name);
  const found = readdirSync(webRoot).find((file) => new RegExp(`^${stem}\\.[0-9a-f]{16}\\${extension}$`).test(file));
  if (!found)
    throw new Error(`${name} is not in ${webRoot}`);
  return join(webRoot, found);
}

export const frameWidth = 420;
export const frameHeight = 263;
// Once the opening animation has run, the intro shows these frames over and over.
export const introCycle = [60, 61, 62, 63, 64, 65, 66, 67, 68, 69, 70, 71];
export const virtualKey = { enter: 13, space: 32, up: 38, down: 40 };

// Waits for a condition with a deadline.
export async function waitFor(condition, what, deadlineMs = 30000) {
  const end = Date.now() + deadlineMs;
  for (;;) {
    const value = await condition();
    if (value)
      return value;
    if (Date.now() > end)
      throw new Error(`timed out waiting for ${what}`);
    await new Promise((done) => setTimeout(done, 50));
  }
}

// sandolin-scores serving the web files from a fresh database, on a free port.
export class ScoreServer {
  constructor(extra = [], webRoot = programs.webRoot) {
    this.folder = mkdtempSync(join(tmpdir(), 'sandolin-web-'));
    this.database = join(this.folder, 'scores.db');
    this.extra = extra;
    this.webRoot = webRoot;
    this.output = '';
  }

  async start() {
    this.process = spawn(programs.scores, ['serve', '--listen', '127.0.0.1:0', '--database', this.database,
      '--workers', '4', '--web-root', this.webRoot, '--known-build', builtFile('sandolin.wasm', this.webRoot),
      ...this.extra], { stdio: ['ignore', 'pipe', 'pipe'] });
    this.process.stdout.on('data', (data) => { this.output += data; });
    this.process.stderr.on('data', (data) => { this.output += data; });
    const found = await waitFor(() => /listening on (http:\/\/[\d.]+:\d+)/.exec(this.output), 'the server to listen');
    this.origin = found[1];
    return this;
  }

  run(...args) {
    return spawnSync(programs.scores, [...args, '--database', this.database], { encoding: 'utf8', input: args.input });
  }

  addUser(email, name, password) {
    const done = spawnSync(programs.scores, ['add-user', '--database', this.database, '--email', email, '--name', name],
      { encoding: 'utf8', input: `${password}\n` });
    if (done.status !== 0)
      throw new Error(`add-user failed: ${done.stderr}`);
  }

  top() {
    return spawnSync(programs.scores, ['top', '--database', this.database], { encoding: 'utf8' }).stdout;
  }

  async stop() {
    if (this.process && this.process.exitCode === null) {
      const ended = new Promise((done) => this.process.once('exit', done));
      this.process.kill('SIGTERM');
      await ended;
    }
    rmSync(this.folder, { recursive: true, force: true });
  }
}

// blockPopUps: with the browser's pop-up blocker on, as a player's browser has it.
export async function launchBrowser({ blockPopUps = false } = {}) {
  return chromium.launch({
    executablePath: programs.chromium,
    args: ['--disable-dev-shm-usage', '--autoplay-policy=no-user-gesture-required'],
    ignoreDefaultArgs: blockPopUps ? ['--disable-popup-blocking'] : [],
  });
}

// The real score server and one browser that the tests of a file share: started before the
// file's first test and handed to `use` as { server, browser }, stopped after its last.
export function serverAndBrowserForFile(use, browserOptions = {}) {
  const started = {};
  before(async () => {
    started.server = await new ScoreServer().start();
    started.browser = await launchBrowser(browserOptions);
    use(started);
  });
  after(async () => {
    await started.browser?.close();
    await started.server?.stop();
  });
}

// Level 1 played so that the first customer is pushed out and the later glasses fall, as the
// score server's own end-to-end test plays it: the game ends with a score and the best-score
// prompt opens. Ticks are 40 ms of the page's virtual clock; the page option script's keys.
export function gameEndingWithAScore() {
  const steps = [`${60 * 40}d${virtualKey.space}`, `${61 * 40}u${virtualKey.space}`];
  for (let tick = 100; tick < 580; tick += 40)
    steps.push(`${tick * 40}d${virtualKey.space}`, `${(tick + 2) * 40}u${virtualKey.space}`);
  return steps.join(',');
}

// The settings item of the game's key in localStorage.
export const settingsItem = 'sandolin:SOFTWARE\\brimlo\\Sandolin';

// The number of ticks the game has run: the keyboard is looked at once per tick (the right arrow
// first) while the page is in front.
export function ticksOf(page) {
  return page.evaluate(() => window.sandolinPage.keySamples[0x27] || 0);
}

// The headless program's frames at the given ticks, as PNG files in base64.
export function headlessFrames(ticks, script = '') {
  const folder = mkdtempSync(join(tmpdir(), 'sandolin-frames-'));
  try {
    writeFileSync(join(folder, 'script'), script);
    const run = spawnSync(programs.sim, ['--ticks', String(Math.max(...ticks) + 1), '--script', join(folder, 'script'),
      '--frames', folder, '--frame-at', ticks.join(',')], { encoding: 'utf8' });
    if (run.status !== 0)
      throw new Error(`sandolin-sim failed: ${run.stderr}`);
    return ticks.map((tick) => readFileSync(join(folder, `tick-${String(tick).padStart(5, '0')}.png`)).toString('base64'));
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
}

// A game played by the headless program from a script (its "TICK down|up|tap KEY" lines), recorded:
// the replay's bytes, its outcome as the headless program plays it back, and the last frame of
// that playback as a PNG file in base64.
export function recordedGame(script, ticks) {
  const folder = mkdtempSync(join(tmpdir(), 'sandolin-replay-'));
  try {
    const run = (args) => {
      const done = spawnSync(programs.sim, args, { encoding: 'utf8' });
      if (done.status !== 0)
        throw new Error(`sandolin-sim ${args.join(' ')} failed: ${done.stderr}`);
      return done.stdout;
    };
    writeFileSync(join(folder, 'script'), script);
    run(['--ticks', String(ticks), '--script', join(folder, 'script'), '--record', join(folder, 'game.replay')]);
    const outcome = JSON.parse(run(['--replay', join(folder, 'game.replay'), '--frames', folder]));
    const lastFrame = readFileSync(join(folder, `tick-${String(outcome.ticks).padStart(5, '0')}.png`)).toString('base64');
    return { bytes: readFileSync(join(folder, 'game.replay')), outcome, lastFrame };
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
}

// Reads the given PNG frames into the page, so that its canvas can be compared with them there.
export async function loadReferences(page, name, pngs) {
  await page.evaluate(async ([key, list]) => {
    window.sandolinReferences = window.sandolinReferences || {};
    window.sandolinReferences[key] = await Promise.all(list.map(async (png) => {
      const bytes = Uint8Array.from(atob(png), (c) => c.charCodeAt(0));
      const picture = await createImageBitmap(new Blob([bytes], { type: 'image/png' }));
      const canvas = new OffscreenCanvas(picture.width, picture.height);
      const context = canvas.getContext('2d');
      context.drawImage(picture, 0, 0);
      return context.getImageData(0, 0, picture.width, picture.height).data;
    }));
  }, [name, pngs]);
}

// Whether the canvas now shows one of the references exactly, in the rectangle given.
export function canvasShowsOneOf(page, name, [x, y, width, height] = [0, 0, frameWidth, frameHeight]) {
  return page.evaluate(([key, x0, y0, w, h]) => {
    const canvas = document.getElementById('frame');
    const shown = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    return window.sandolinReferences[key].some((reference) => {
      for (let y = y0; y < y0 + h; ++y) {
        for (let x = x0; x < x0 + w; ++x) {
          const at = (y * canvas.width + x) * 4;
          if (shown[at] !== reference[at] || shown[at + 1] !== reference[at + 1] || shown[at + 2] !== reference[at + 2])
            return false;
        }
      }
      return true;
    });
  }, [name, x, y, width, height]);
}

// The canvas's pixels in a rectangle, for comparing two moments of the page.
export function canvasPixels(page, [x, y, width, height]) {
  return page.evaluate(([x0, y0, w, h]) => Array.from(
    document.getElementById('frame').getContext('2d').getImageData(x0, y0, w, h).data), [x, y, width, height]);
}

// Opens the game page and waits until it draws. The page's console errors and uncaught
// exceptions are kept in page.problems.
export async function openGame(context, origin, query = '') {
  const page = await context.newPage();
  page.problems = [];
  page.on('pageerror', (error) => {
    console.error('page error:', error.message);
    page.problems.push(`uncaught: ${error.message}`);
  });
  page.on('console', (message) => {
    if (message.type() === 'error')
      page.problems.push(message.text());
  });
  await page.goto(`${origin}/play/${query}`);
  await waitFor(() => page.evaluate(() => window.sandolinPage && window.sandolinPage.framesDrawn > 0), 'the first frame');
  return page;
}
