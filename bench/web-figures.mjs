// Figures of the browser build, each measured in this one run (a benchmark, not a test):
//   - the size of sandolin.wasm, sandolin.js, the soundfont and FluidSynth, raw and compressed
//     (gzip -9 and brotli, as a server would send them);
//   - the bytes that come over the network for a first visit, a repeat visit (a new tab) and a
//     reload, as the browser's network layer counts them, from the score server on loopback;
//   - the time from navigation to the first frame;
//   - the tick rate over 60 s of play (goal: 25 Hz within 1 %), from the program's key samples;
//   - the page's CPU while playing against the Linux program's in the same 60 s, both as CPU time
//     over wall time: the page's own main thread (the browser's task time: the program, FluidSynth,
//     the page's script; goal at most 1.3 times) and every process of the browser (goal at most
//     3 times), against the program's process under a virtual X server.
// Needs the web build, and from the default build sandolin-scores, sandolin-sim and sandolin.
//   node bench/web-figures.mjs [SECONDS]
import { spawn } from 'node:child_process';
import { readFileSync, readdirSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { brotliCompressSync, gzipSync, constants } from 'node:zlib';

const repository = resolve(fileURLToPath(new URL('..', import.meta.url)));
const { ScoreServer, launchBrowser, programs, waitFor } =
  await import(join(repository, 'tests/web/support.mjs'));
const seconds = Number(process.argv[2] || 60);
const linuxProgram = process.env.SANDOLIN_PROGRAM || join(repository, 'build/default/src/backends/linux/desktop/sandolin');
const clockTicks = 100;

function cpuSeconds(pid) {
  try {
    const fields = readFileSync(`/proc/${pid}/stat`, 'utf8').replace(/^.*\) /, '').split(' ');
    return (Number(fields[11]) + Number(fields[12])) / clockTicks;
  } catch {
    return 0;
  }
}

function descendants(pid) {
  const children = [];
  for (const entry of readdirSync('/proc')) {
    if (!/^\d+$/.test(entry))
      continue;
    try {
      const parent = Number(readFileSync(`/proc/${entry}/stat`, 'utf8').replace(/^.*\) /, '').split(' ')[1]);
      if (parent === pid)
        children.push(Number(entry), ...descendants(Number(entry)));
    } catch {
      // It ended meanwhile.
    }
  }
  return children;
}

function commandLine(pid) {
  try {
    return readFileSync(`/proc/${pid}/cmdline`, 'utf8');
  } catch {
    return '';
  }
}

function sizes() {
  const files = readdirSync(programs.webRoot);
  const rows = [];
  for (const [label, pattern] of [['sandolin.wasm', /^sandolin\.[0-9a-f]+\.wasm$/], ['sandolin.js', /^sandolin\.[0-9a-f]+\.js$/],
    ['soundfont', /^sandolin\.[0-9a-f]+\.sf2$/], ['FluidSynth (libfluidsynth)', /^libfluidsynth\.[0-9a-f]+\.js$/],
    ['js-synthesizer', /^js-synthesizer\.[0-9a-f]+\.js$/]]) {
    const name = files.find((file) => pattern.test(file));
    if (!name)
      continue;
    const bytes = readFileSync(join(programs.webRoot, name));
    rows.push([label, bytes.length, gzipSync(bytes, { level: 9 }).length,
      brotliCompressSync(bytes, { params: { [constants.BROTLI_PARAM_QUALITY]: 11 } }).length]);
  }
  return rows;
}

const drawn = (page) => waitFor(() => page.evaluate(() => window.sandolinPage && window.sandolinPage.framesDrawn > 0), 'a frame');
// Drawn, and the song playing (its files loaded).
const loaded = async (page) => {
  await drawn(page);
  await waitFor(() => page.evaluate(() => Boolean(window.sandolinPage.sound.musicNode)), 'the song');
};

// A new tab that counts the bytes coming over the network for it (what the network layer counts:
// headers and bodies as sent, nothing for what the browser's cache answers).
async function countedTab(context) {
  const page = await context.newPage();
  const devtools = await context.newCDPSession(page);
  let bytes = 0;
  devtools.on('Network.loadingFinished', ({ encodedDataLength }) => { bytes += encodedDataLength; });
  await devtools.send('Network.enable');
  return { page, bytes: () => bytes, reset: () => { bytes = 0; } };
}

// The Linux program under its own virtual X server, started and put into play with Enter.
async function startLinuxProgram(work) {
  const xvfb = spawn('Xvfb', ['-displayfd', '1', '-screen', '0', '1024x768x24', '-nolisten', 'tcp'], { stdio: ['ignore', 'pipe', 'ignore'] });
  let output = '';
  xvfb.stdout.on('data', (data) => { output += data; });
  const display = `:${(await waitFor(() => /^(\d+)\n/.exec(output), 'the X server'))[1]}`;
  const environment = { ...process.env, DISPLAY: display, XDG_CONFIG_HOME: join(work, 'config'), SDL_AUDIODRIVER: 'disk',
    SDL_DISKAUDIOFILE: join(work, 'sound.raw'), NO_AT_BRIDGE: '1' };
  const game = spawn(linuxProgram, [], { env: environment, stdio: 'ignore' });
  await waitFor(() => new Promise((done) => {
    const search = spawn('xdotool', ['search', '--onlyvisible', '--name', '^Sandolin$'], { env: environment });
    let found = '';
    search.stdout.on('data', (data) => { found += data; });
    search.on('exit', () => done(found.trim().length > 0));
  }), 'the Linux program\'s window');
  spawn('xdotool', ['search', '--onlyvisible', '--name', '^Sandolin$', 'windowfocus', '--sync', 'key', 'Return'],
    { env: environment });
  return { stop: () => { game.kill(); xvfb.kill(); }, pid: game.pid };
}

const work = mkdtempSync(join(tmpdir(), 'sandolin-figures-'));
const server = await new ScoreServer().start();
const browser = await launchBrowser();
let linux = null;
try {
  console.log('file                         raw      gzip -9   brotli');
  for (const [label, raw, gzip, brotli] of sizes())
    console.log(`${label.padEnd(26)} ${String(raw).padStart(8)} ${String(gzip).padStart(9)} ${String(brotli).padStart(8)}`);

  const context = await browser.newContext();
  const visits = [];
  const record = async (label, tab) => {
    await loaded(tab.page);
    visits.push([label, tab.bytes(), await tab.page.evaluate(() => window.sandolinPage.firstFrameAt)]);
  };
  const first = await countedTab(context);
  await first.page.goto(`${server.origin}/play/`);
  await record('first visit', first);
  await first.page.close();
  const tab = await countedTab(context);
  await tab.page.goto(`${server.origin}/play/`);
  await record('repeat visit (a new tab)', tab);
  tab.reset();
  await tab.page.reload();
  await record('reload', tab);
  for (const [label, bytes, firstFrame] of visits)
    console.log(`${label.padEnd(26)} ${String(bytes).padStart(8)} bytes over the network, first frame ${firstFrame.toFixed(0)} ms after navigation`);
  const page = tab.page;

  linux = await startLinuxProgram(work);
  await page.keyboard.press('Enter');
  // Every process of the browser: the browser itself, the page's renderer, the audio and GPU ones.
  // (/usr/bin/chromium starts /usr/lib/chromium/chromium.)
  const browserCpu = () => descendants(process.pid).filter((pid) => commandLine(pid).includes('chromium'))
    .reduce((sum, pid) => sum + cpuSeconds(pid), 0);
  const ticks = () => page.evaluate((key) => window.sandolinPage.keySamples[key] || 0, 0x27);
  const devtools = await context.newCDPSession(page);
  await devtools.send('Performance.enable');
  const taskSeconds = async () => (await devtools.send('Performance.getMetrics')).metrics
    .find((metric) => metric.name === 'TaskDuration').value;
  const startTasks = await taskSeconds();
  const startTicks = await ticks();
  const startWall = Date.now();
  const startBrowser = browserCpu();
  const startLinux = cpuSeconds(linux.pid);
  await new Promise((done) => setTimeout(done, seconds * 1000));
  const wall = (Date.now() - startWall) / 1000;
  const rate = ((await ticks()) - startTicks) / wall;
  const pageShare = (browserCpu() - startBrowser) / wall;
  const mainThreadShare = ((await taskSeconds()) - startTasks) / wall;
  const linuxShare = (cpuSeconds(linux.pid) - startLinux) / wall;
  console.log(`tick rate over ${wall.toFixed(1)} s: ${rate.toFixed(3)} Hz (${((rate / 25 - 1) * 100).toFixed(2)} % from 25 Hz; goal within 1 %)`);
  console.log(`CPU while playing, of one core: Linux program ${linuxShare.toFixed(4)}; the browser's processes ` +
    `${pageShare.toFixed(4)}, ratio ${(pageShare / linuxShare).toFixed(2)}; the page's main thread ` +
    `${mainThreadShare.toFixed(4)}, ratio ${(mainThreadShare / linuxShare).toFixed(2)} (goals: the page's main thread at most ` +
    '1.3, all processes at most 3)');
} finally {
  linux?.stop();
  await browser.close();
  await server.stop();
  rmSync(work, { recursive: true, force: true });
}
