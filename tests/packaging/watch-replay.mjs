// Opens a verified replay's link in Debian's headless Chromium, as a visitor of the competition
// page does, and waits until the web game has played it to its end: the page says that the replay
// has ended and shows no other message. The replay runs on the page's virtual clock, so it takes
// seconds, not the game's minutes.
//
// usage: node watch-replay.mjs NODE_MODULES URL
//   NODE_MODULES is a folder with playwright-core (the browser tests' pinned version), URL the
//   link, e.g. http://127.0.0.1:8080/play/?replay=/replays/1
import { createRequire } from 'node:module';
import { join } from 'node:path';

const [modules, link] = process.argv.slice(2);
if (!modules || !link) {
  console.error('usage: node watch-replay.mjs NODE_MODULES URL');
  process.exit(2);
}
const { chromium } = createRequire(join(modules, 'playwright-core', 'package.json'))('playwright-core');
const address = `${link}${link.includes('?') ? '&' : '?'}clock=virtual`;
const browser = await chromium.launch({ executablePath: process.env.SANDOLIN_CHROMIUM || '/usr/bin/chromium',
  args: ['--disable-dev-shm-usage'] });
try {
  const page = await browser.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  await page.goto(address);
  const message = page.locator('#message:not([hidden])');
  await message.waitFor({ timeout: 90000 });
  const text = await message.innerText();
  if (!/replay has ended/.test(text) || errors.length > 0) {
    console.error(`the page says "${text}"${errors.length ? `; page errors: ${errors.join('; ')}` : ''}`);
    process.exitCode = 1;
  } else {
    const drawn = await page.evaluate(() => window.sandolinPage && window.sandolinPage.framesDrawn);
    console.log(`played to its end (${drawn} frames drawn): "${text}"`);
  }
} finally {
  await browser.close();
}
