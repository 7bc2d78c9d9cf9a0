// What the page costs to load, first and again, and that a normal load is quiet.
import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { readdirSync } from 'node:fs';
import { openGame, programs, serverAndBrowserForFile, waitFor } from './support.mjs';

let server;
let browser;
serverAndBrowserForFile((started) => ({ server, browser } = started));

// Every response of the page as the browser's network layer saw it: address, status, header
// fields, whether it came from the browser's cache, and the bytes that came over the network.
async function networkLog(context, page) {
  const devtools = await context.newCDPSession(page);
  const log = new Map();
  // The status on the wire (304 for a revalidation, which the response itself reports as 200).
  const wire = new Map();
  devtools.on('Network.responseReceivedExtraInfo', ({ requestId, statusCode }) => wire.set(requestId, statusCode));
  devtools.on('Network.responseReceived', ({ requestId, response }) => {
    log.set(requestId, { id: requestId, url: response.url, status: response.status, headers: response.headers,
      cached: response.fromDiskCache || response.fromMemoryCache || response.fromPrefetchCache, bytes: 0 });
  });
  devtools.on('Network.requestServedFromCache', ({ requestId }) => {
    if (log.has(requestId))
      log.get(requestId).cached = true;
  });
  devtools.on('Network.loadingFinished', ({ requestId, encodedDataLength }) => {
    if (log.has(requestId))
      log.get(requestId).bytes = encodedDataLength;
  });
  await devtools.send('Network.enable');
  return {
    entries: () => Array.from(log.values(), (entry) => ({ ...entry, status: wire.get(entry.id) || entry.status })),
    clear: () => log.clear(),
  };
}

const header = (entry, name) => Object.entries(entry.headers).find(([key]) => key.toLowerCase() === name)?.[1] || '';
const fileName = (entry) => new URL(entry.url).pathname.replace(/^\/play\//, '') || 'index.html';
const total = (entries) => entries.reduce((sum, entry) => sum + entry.bytes, 0);
const drawn = (page) => waitFor(() => page.evaluate(() => window.sandolinPage && window.sandolinPage.framesDrawn > 0), 'a frame');

describe('loading', () => {
  test('is done once: hashed files kept for a year and sent compressed, the page checked with its tag', async () => {
    const context = await browser.newContext();
    const page = await context.newPage();
    const network = await networkLog(context, page);
    await page.goto(`${server.origin}/play/`);
    await drawn(page);
    await waitFor(() => page.evaluate(() => Boolean(window.sandolinPage.sound.musicNode)), 'the song');
    const first = network.entries().filter((entry) => entry.url.startsWith(`${server.origin}/play/`));
    const names = first.map(fileName).sort();
    for (const wanted of ['index.html', 'sandolin.', 'sandolin-page.', 'libfluidsynth.', 'js-synthesizer.'])
      assert.ok(names.some((name) => name.startsWith(wanted)), `${wanted} was loaded: ${names}`);
    assert.equal(names.filter((name) => name.endsWith('.wasm')).length, 1, 'the program is fetched once (its preload is used)');
    for (const entry of first) {
      const name = fileName(entry);
      assert.equal(entry.status, 200, name);
      if (name === 'index.html') {
        assert.equal(header(entry, 'cache-control'), 'no-cache');
        assert.notEqual(header(entry, 'etag'), '');
        continue;
      }
      assert.match(name, /\.[0-9a-f]{16}\.[a-z0-9]+$/, 'the name carries the content hash');
      assert.equal(header(entry, 'cache-control'), 'public, max-age=31536000, immutable', name);
      if (/\.(js|wasm|css)$/.test(name)) {
        assert.match(header(entry, 'content-encoding'), /^(br|gzip)$/, `${name} is sent compressed`);
        assert.equal(header(entry, 'vary'), 'Accept-Encoding', name);
      }
    }
    // So is every other file the page may load (the song's worklet, fetched by the audio thread).
    for (const name of readdirSync(programs.webRoot).filter((file) => !/^index\.html|\.(gz|br)$/.test(file)))
      assert.match(name, /\.[0-9a-f]{16}\.[a-z0-9]+$/, `${name} in the web root carries its content hash`);
    const program = first.find((entry) => fileName(entry).endsWith('.wasm'));
    assert.ok(program.bytes < 500000, `the program took ${program.bytes} bytes`);

    // Again in a new tab, and reloaded: only the page is asked for, and answered 304.
    await page.close();
    const tab = await context.newPage();
    const again = await networkLog(context, tab);
    for (const visit of [() => tab.goto(`${server.origin}/play/`), () => tab.reload()]) {
      again.clear();
      await visit();
      await drawn(tab);
      await waitFor(() => tab.evaluate(() => Boolean(window.sandolinPage.sound.musicNode)), 'the song');
      const fetched = again.entries().filter((entry) => entry.url.startsWith(`${server.origin}/play/`) && !entry.cached);
      assert.deepEqual(fetched.map((entry) => [fileName(entry), entry.status]), [['index.html', 304]]);
      assert.ok(total(fetched) < 2000, `${total(fetched)} bytes came again`);
    }
    await context.close();
  });

  test('is quiet: no console error and no deprecated audio on a normal load with music', async () => {
    const context = await browser.newContext();
    const page = await openGame(context, server.origin);
    const warnings = [];
    page.on('console', (message) => {
      if (message.type() === 'warning')
        warnings.push(message.text());
    });
    await waitFor(() => page.evaluate(() => window.sandolinPage.sound.level() > 0.01), 'the song to be heard');
    await page.keyboard.press('Enter');
    await waitFor(async () => (await page.evaluate(() => window.sandolinPage.framesDrawn)) > 100, 'play');
    assert.deepEqual(page.problems, []);
    assert.deepEqual(warnings.filter((text) => /deprecat/i.test(text)), []);
    assert.equal(await page.evaluate(() => window.sandolinPage.sound.musicNode instanceof AudioWorkletNode), true);
    await context.close();
  });
});
