// The page that hosts Sandolin: it owns the canvas, the menu bar, the panel, the dialogs and the
// sound graph, and hands the program (sandolin.js, built from src/backends/web) an object with the
// calls it makes. It decides nothing about the game: it shows what the program asks for and
// queues what the user does until the program's next look. Its parts are modules of their own.
import { options, pageTexts, showMessage, loadScript } from './page-common.js';
import { canvasMethods } from './page-canvas.js';
import { dialogMethods } from './page-dialogs.js';
import { inputMethods, parseScript } from './page-input.js';
import { menuMethods } from './page-menu.js';
import { originMethods } from './page-origin.js';
import { Sound } from './page-sound.js';
import { openStorage, storageMethods } from './page-storage.js';

class Page {
  constructor() {
    this.keys = [];
    this.events = [];
    this.keySamples = {};
    this.heldKeyCodes = new Set();
    this.virtualClock = options.get('clock') === 'virtual';
    this.virtualStart = 1000000;
    this.virtualTime = this.virtualStart;
    this.script = this.virtualClock ? parseScript(options.get('script')) : [];
    // Shows the game of the replay that the address names; the program ignores the keys then.
    this.watching = options.has('replay');
    this.hiddenTotal = 0;
    this.lastClockLook = null;
    this.waits = 0;
    this.hiddenSince = document.hidden ? performance.now() : null;
    this.focused = true;
    this.game = document.getElementById('game');
    this.menubar = document.getElementById('menubar');
    this.canvas = document.getElementById('frame');
    this.context2d = this.canvas.getContext('2d', { alpha: false });
    this.panel = document.getElementById('panel');
    this.touch = document.getElementById('touch');
    this.framesDrawn = 0;
    this.firstFrameAt = null;
    this.menuTexts = new Map();
    this.buttons = new Map();
    this.dialogs = new Map();
    this.dialogsMade = 0;
    this.openPopup = null;
    this.lastReply = new Uint8Array(0);
    this.openedPages = [];
    this.storage = openStorage();
    this.sound = new Sound(this);
    this.listen();
    this.layout();
  }

  // The game's language as the page's: the document's lang, the page's own words.
  setLanguage(code) {
    if (!pageTexts[code])
      return;
    document.documentElement.lang = code;
    for (const element of document.querySelectorAll('[data-word]'))
      element.title = element.ariaLabel = pageTexts[code][element.dataset.word];
  }

  words() {
    return pageTexts[document.documentElement.lang] || pageTexts.en;
  }

  programEnded() {
    showMessage(this.watching ? 'The replay has ended. Reload the page to watch it again.'
      : 'The game has ended. Reload the page to play again.');
  }

  replayRefused(reason) {
    refuseReplay(`The replay cannot be played: ${reason}.`);
  }
}
// The page's calls, by subject, come from the modules of its parts.
Object.assign(Page.prototype, inputMethods, canvasMethods, menuMethods, dialogMethods, storageMethods, originMethods);

// Where the program keeps the replay that the page's address names.
const replayFile = '/replay.sandolin';

function refuseReplay(text) {
  showMessage(text);
  document.getElementById('game').hidden = true;
}

// The replay named by "?replay=PATH", fetched from the page's own site only: null when none is
// named, or a message when it cannot be had.
async function fetchReplay() {
  const path = options.get('replay');
  if (path === null)
    return null;
  let address = null;
  try {
    address = new URL(path, location.origin);
  } catch (error) {
    // Not an address at all: refused below.
  }
  // "//host/..." and "https://host/..." would name another site.
  if (!address || !path.startsWith('/') || path.startsWith('//') || address.origin !== location.origin)
    return { problem: 'The replay can only be watched from this site: its address must be a path here, such as /replays/1.' };
  try {
    const reply = await fetch(address, { credentials: 'same-origin', cache: 'no-store', redirect: 'error' });
    if (!reply.ok)
      throw new Error(reply.status === 404 ? 'there is no such replay' : `status ${reply.status}`);
    return { bytes: new Uint8Array(await reply.arrayBuffer()) };
  } catch (error) {
    return { problem: `The replay could not be loaded (${error.message}). Reload the page to try again.` };
  }
}

// The program's file, fetched as the page starts (the page's head preloads it).
async function fetchProgram() {
  const reply = await fetch(document.body.dataset.wasm, { credentials: 'same-origin' });
  if (!reply.ok)
    throw new Error(`status ${reply.status}`);
  return new Uint8Array(await reply.arrayBuffer());
}

function cannotLoad(what) {
  showMessage(`The game could not be loaded (${what}). Check the connection and reload the page to try again.`);
  document.getElementById('game').hidden = true;
}

async function start() {
  if (typeof WebAssembly !== 'object') {
    showMessage('Sandolin needs a browser with WebAssembly, which this browser lacks or has switched off.');
    document.getElementById('game').hidden = true;
    return;
  }
  const program = fetchProgram();
  program.catch(() => {});
  const loader = loadScript(document.body.dataset.program);
  loader.catch(() => {});
  const replay = await fetchReplay();
  if (replay && replay.problem) {
    refuseReplay(replay.problem);
    return;
  }
  try {
    await loader;
  } catch (error) {
    cannotLoad('the program\'s script did not arrive');
    return;
  }
  let bytes;
  try {
    bytes = await program;
  } catch (error) {
    cannotLoad(`the program did not arrive: ${error.message}`);
    return;
  }
  const page = new Page();
  window.sandolinPage = page;
  if (!page.sound.context)
    showMessage('This browser has no Web Audio: the game plays without sound.');
  createSandolin({
    page,
    wasmBinary: bytes,
    arguments: replay ? ['--replay', replayFile] : [],
    // The program's own file, read for the integrity value of a score registration.
    preRun: [(module) => {
      page.module = module;
      module.FS.writeFile('/sandolin.wasm', bytes);
      if (replay)
        module.FS.writeFile(replayFile, replay.bytes);
    }],
    onAbort: (reason) => showMessage(`The game stopped: ${reason}. Reload the page to play again.`),
  }).then((module) => {
    page.sound.startMusic(module);
  }, (error) => showMessage(`The game could not be started (${error}).`));
}

start();
