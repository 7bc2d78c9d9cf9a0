'use strict';
// The page that hosts Sandolin: it owns the canvas, the menu bar, the panel, the dialogs and the
// sound graph, and hands the program (sandolin.js, built from src/backends/web) an object with the
// calls it makes. It decides nothing about the game: it shows what the program asks for and
// queues what the user does until the program's next look.
(function () {
  const frameWidth = 420;
  const frameHeight = 263;
  const panelWidth = 127;
  const options = new URLSearchParams(location.search);

  // Windows virtual-key codes of the keys the program reads, by KeyboardEvent.key.
  const virtualKeys = {
    Enter: 0x0d, ' ': 0x20, Spacebar: 0x20, ArrowLeft: 0x25, Left: 0x25, ArrowUp: 0x26, Up: 0x26,
    ArrowRight: 0x27, Right: 0x27, ArrowDown: 0x28, Down: 0x28, F1: 0x70,
  };
  const releaseAllKeys = 0;
  const event = { command: 1, maximize: 2, deactivated: 3, pointerButton: 4, pointerMoved: 5, menuOpened: 6, menuClosed: 7 };
  const pointerButtons = { 0: 1, 2: 2, 1: 16 };
  // The longest the program goes without looking at the clock while it runs, with room for a busy
  // machine: beyond it the page was held.
  const longestTurn = 250;
  const songGain = 0.7;
  // The song is rendered in blocks of this many frames, and kept this many frames ahead.
  const songBlockFrames = 2048;
  const songFramesAhead = 6144;
  const effectGain = 0.35;
  // The page's own words in the game's languages; the button words are the game's own.
  const pageTexts = {
    en: { ok: 'OK', cancel: 'Cancel', yes: 'Yes', no: 'No', close: 'Close', fullscreen: 'Full screen', open: 'Open the page:' },
    fr: { ok: 'OK', cancel: 'Annuler', yes: 'Oui', no: 'Non', close: 'Fermer', fullscreen: 'Plein écran', open: 'Ouvrir la page :' },
    de: { ok: 'OK', cancel: 'Abbruch', yes: 'Ja', no: 'Nein', close: 'Schließen', fullscreen: 'Vollbild', open: 'Seite öffnen:' },
  };
  // The message boxes' button sets (MessageBoxButtons) as the word and answer of each button.
  const boxButtons = { 0: [['ok', 1]], 1: [['ok', 1], ['cancel', 2]], 4: [['yes', 6], ['no', 7]] };

  function showMessage(text) {
    const message = document.getElementById('message');
    message.textContent = text;
    message.hidden = false;
  }

  // "&" marks a mnemonic in the program's captions; "&&" is a plain "&".
  function withoutMnemonic(text) {
    return text.replace(/&(&?)/g, (all, second) => second);
  }

  // The page option script: key presses and releases at times of the virtual clock, as
  // "MILLISECONDSdKEY" (down) and "MILLISECONDSuKEY" (up) with virtual-key codes, separated by
  // commas.
  function parseScript(text) {
    const steps = [];
    for (const step of (text || '').split(',')) {
      const match = /^(\d+)([du])(\d+)$/.exec(step.trim());
      if (match)
        steps.push([Number(match[1]), Number(match[3]), match[2] === 'd']);
    }
    return steps.sort((a, b) => a[0] - b[0]);
  }

  // The page's localStorage, or null where the browser gives none. A storage that refuses writes
  // (full, private mode) is still read: each write finds out for itself.
  function openStorage() {
    try {
      return window.localStorage || null;
    } catch (error) {
      return null;
    }
  }

  function loadScript(source) {
    return new Promise((resolve, reject) => {
      const script = document.createElement('script');
      script.src = source;
      script.onload = resolve;
      script.onerror = reject;
      document.head.appendChild(script);
    });
  }

  // One WebAudio output: the effect voice and the song from FluidSynth (js-synthesizer) meet in
  // one gain node. The browser lets the output run from the user's first gesture on.
  class Sound {
    constructor(page) {
      this.page = page;
      this.effects = new Map();
      this.voice = null;
      this.effectsPlayed = [];
      this.synth = null;
      this.block = null;
      const AudioContextType = window.AudioContext || window.webkitAudioContext;
      this.context = null;
      if (!AudioContextType)
        return;
      try {
        this.context = new AudioContextType();
      } catch (error) {
        return;
      }
      this.output = this.context.createGain();
      this.output.connect(this.context.destination);
      this.analyser = this.context.createAnalyser();
      this.analyser.fftSize = 2048;
      this.output.connect(this.analyser);
      this.effectLevel = this.context.createGain();
      this.effectLevel.gain.value = effectGain;
      this.effectLevel.connect(this.output);
      const resume = () => {
        if (this.context.state === 'suspended')
          this.context.resume();
      };
      for (const type of ['pointerdown', 'keydown', 'touchstart'])
        document.addEventListener(type, resume, { capture: true });
    }

    sampleRate() {
      return this.context ? this.context.sampleRate : 0;
    }

    // The song waits until FluidSynth has its soundfont; without one there is no music.
    async startMusic(module) {
      if (!this.context)
        return;
      try {
        const files = document.body.dataset;
        await loadScript(files.fluidsynth);
        await loadScript(files.synthesizer);
        await JSSynth.waitForReady();
        // While the soundfont loads, this build of FluidSynth reports its file functions that it
        // lacks (and does not need here) as errors; after it, only real errors are told.
        JSSynth.disableLogging(JSSynth.LogLevel.Error);
        const reply = await fetch(files.soundfont);
        if (!reply.ok)
          throw new Error('no soundfont');
        const soundFont = await reply.arrayBuffer();
        const synth = new JSSynth.Synthesizer();
        // As on the Linux desktop: the song is a small band, for which reverb and chorus would
        // cost more than the whole game; song and effects at comparable loudness.
        synth.init(this.context.sampleRate, { reverbActive: false, chorusActive: false, initialGain: songGain });
        await synth.loadSFont(soundFont);
        JSSynth.restoreLogging();
        JSSynth.disableLogging(JSSynth.LogLevel.Warning);
        this.synth = synth;
      } catch (error) {
        console.warn('Sandolin plays without music:', error);
        return;
      }
      try {
        await this.context.audioWorklet.addModule(document.body.dataset.song);
      } catch (error) {
        console.warn('Sandolin plays without music:', error);
        return;
      }
      this.module = module;
      this.queuedFrames = 0;
      this.spareBlocks = [];
      const node = new AudioWorkletNode(this.context, 'sandolin-song', { numberOfInputs: 0, outputChannelCount: [2] });
      node.port.onmessage = ({ data }) => {
        this.queuedFrames -= data.left.length;
        this.spareBlocks.push(data);
        this.renderAhead();
      };
      node.connect(this.output);
      this.musicNode = node;
      this.renderAhead();
    }

    // Keeps the song's output a few blocks ahead of what it plays (about 130 ms at 48 kHz): the
    // program steps the song by the samples rendered, so it stays in time with what is heard.
    renderAhead() {
      while (this.queuedFrames < songFramesAhead) {
        const block = this.spareBlocks.pop() ||
          { left: new Float32Array(songBlockFrames), right: new Float32Array(songBlockFrames) };
        this.block = [block.left, block.right];
        this.module._sandolinRenderMusic(songBlockFrames);
        this.block = null;
        this.musicNode.port.postMessage(block, [block.left.buffer, block.right.buffer]);
        this.queuedFrames += songBlockFrames;
      }
    }

    addEffect(id, wave) {
      if (!this.context)
        return;
      this.context.decodeAudioData(wave.buffer).then((decoded) => this.effects.set(id, decoded), () => {});
    }

    playEffect(id) {
      this.effectsPlayed.push(id);
      const decoded = this.effects.get(id);
      if (!decoded || this.context.state !== 'running')
        return;
      if (this.voice) {
        try {
          this.voice.stop();
        } catch (error) {
          // It had already ended.
        }
      }
      const voice = this.context.createBufferSource();
      voice.buffer = decoded;
      voice.connect(this.effectLevel);
      voice.start();
      this.voice = voice;
    }

    sendMidi(message) {
      const synth = this.synth;
      if (!synth || message >>> 24 !== 0)
        return;
      const status = message & 0xff;
      const first = (message >>> 8) & 0xff;
      const second = (message >>> 16) & 0xff;
      const channel = status & 0x0f;
      switch (status & 0xf0) {
        case 0x80: synth.midiNoteOff(channel, first); break;
        case 0x90: if (second === 0) synth.midiNoteOff(channel, first); else synth.midiNoteOn(channel, first, second); break;
        case 0xa0: synth.midiKeyPressure(channel, first, second); break;
        case 0xb0: synth.midiControl(channel, first, second); break;
        case 0xc0: synth.midiProgramChange(channel, first); break;
        case 0xd0: synth.midiChannelPressure(channel, first); break;
        case 0xe0: synth.midiPitchBend(channel, first | (second << 7)); break;
      }
    }

    renderMusic(offset, frames) {
      if (!this.synth || !this.block)
        return;
      this.synth.render(this.block.map((channel) => channel.subarray(offset, offset + frames)));
    }

    silenceMusic() {
      if (this.synth)
        this.synth.midiAllSoundsOff();
    }

    // The loudness of what the output plays now, as the root mean square of its last samples.
    level() {
      if (!this.analyser)
        return 0;
      const samples = new Float32Array(this.analyser.fftSize);
      this.analyser.getFloatTimeDomainData(samples);
      let sum = 0;
      for (const sample of samples)
        sum += sample * sample;
      return Math.sqrt(sum / samples.length);
    }
  }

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

    // Clock: performance.now without the time the page spent hidden, frozen or suspended, or the
    // virtual clock. The program looks at the clock at least once a tick while it runs; a longer
    // gap with no wait of the program's open means the page got no turn (frozen by the browser,
    // the machine asleep), and that time is left out as hidden time is, so that the game does not
    // catch up the ticks it missed.
    clockNow() {
      if (this.virtualClock)
        return this.virtualTime;
      const now = performance.now();
      if (this.lastClockLook !== null && this.waits === 0 && this.hiddenSince === null &&
          now - this.lastClockLook > longestTurn)
        this.hiddenTotal += now - this.lastClockLook - longestTurn;
      this.lastClockLook = this.waits === 0 ? now : null;
      return now - this.hiddenTotal - (this.hiddenSince !== null ? now - this.hiddenSince : 0);
    }

    // The program waits for the page (a dialog, a message box, an exchange): the clock runs on.
    async waiting(promise) {
      this.waits += 1;
      try {
        return await promise;
      } finally {
        this.waits -= 1;
        this.lastClockLook = null;
      }
    }

    clockIsVirtual() { return this.virtualClock; }
    advanceVirtualClock(milliseconds) { this.virtualTime += milliseconds; }

    keysDown() { return Array.from(this.heldKeyCodes); }

    // Keys held as a dialog opened do not act in it until released (the program's rule).
    holdBackHeldKeys(element) {
      for (const [type, down] of [['keydown', 1], ['keyup', 0]]) {
        element.addEventListener(type, (key) => {
          if (this.module && !this.module._sandolinDialogKeyPasses(key.keyCode, down)) {
            key.preventDefault();
            key.stopImmediatePropagation();
          }
        }, { capture: true });
      }
    }

    nextKey() {
      // On the virtual clock a script may press and release keys at set times.
      while (this.script.length > 0 && this.script[0][0] <= this.virtualTime - this.virtualStart)
        this.keys.push(this.script.shift().slice(1));
      return this.keys.shift() || null;
    }
    nextWindowEvent() { return this.events.shift() || null; }
    // Each controller in the standard mapping as its number, the d-pad (up, down, left, right),
    // the south button, start and the left stick.
    gamepads() {
      const pads = [];
      const pressed = (pad, button) => (pad.buttons[button] && pad.buttons[button].pressed ? 1 : 0);
      for (const pad of (navigator.getGamepads ? navigator.getGamepads() : [])) {
        if (!pad || !pad.connected || pad.mapping !== 'standard')
          continue;
        pads.push([pad.index, pressed(pad, 12), pressed(pad, 13), pressed(pad, 14), pressed(pad, 15), pressed(pad, 0),
          pressed(pad, 9), pad.axes[0] || 0, pad.axes[1] || 0]);
      }
      return pads;
    }

    keySampled(virtualKey) { this.keySamples[virtualKey] = (this.keySamples[virtualKey] || 0) + 1; }
    isForeground() { return this.focused && !document.hidden; }

    pressKey(virtualKey, down) { this.keys.push([virtualKey, down]); }

    deactivate() {
      this.keys.push([releaseAllKeys, false]);
      this.events.push([event.deactivated, 1]);
    }

    listen() {
      document.addEventListener('keydown', (key) => this.heldKeyCodes.add(key.keyCode), { capture: true });
      document.addEventListener('keyup', (key) => this.heldKeyCodes.delete(key.keyCode), { capture: true });
      document.addEventListener('keydown', (key) => {
        // An open menu takes the keys wherever the focus is (it may have been opened by mouse).
        if (this.openPopup && !this.openPopup.popup.contains(key.target) && key.key !== 'F10')
          this.menuKey(key);
        else
          this.keyEvent(key, true);
      });
      document.addEventListener('keyup', (key) => this.keyEvent(key, false));
      window.addEventListener('blur', () => {
        this.focused = false;
        this.deactivate();
      });
      window.addEventListener('focus', () => { this.focused = true; });
      const hide = () => {
        if (this.hiddenSince === null)
          this.hiddenSince = performance.now();
        this.deactivate();
      };
      const show = () => {
        if (this.hiddenSince !== null) {
          this.hiddenTotal += performance.now() - this.hiddenSince;
          this.hiddenSince = null;
        }
        this.lastClockLook = null;
      };
      document.addEventListener('visibilitychange', () => (document.hidden ? hide() : show()));
      // A page the browser freezes (to spare a background tab or a phone's battery) is told so.
      document.addEventListener('freeze', hide);
      document.addEventListener('resume', () => {
        if (!document.hidden)
          show();
      });
      document.addEventListener('fullscreenchange', () => {
        // Leaving full screen by the browser's own means (Escape) is a deactivation, as a
        // switch to another window is on the desktops.
        if (!document.fullscreenElement && this.wantsFullscreen)
          this.events.push([event.deactivated, 1]);
        this.layout();
      });
      window.addEventListener('resize', () => this.layout());
      document.addEventListener('pointerdown', (pointer) => {
        if (this.openPopup && !this.openPopup.menu.contains(pointer.target))
          this.closePopup(false);
      });
      this.listenToCanvas();
      this.listenToTouchControls();
    }

    // Keys reach the game only while the picture has the focus; elsewhere they are the browser's
    // (a focused menu title or panel button takes Enter and Space itself).
    keyEvent(key, down) {
      if (down && key.key === 'F10' && !key.altKey && !key.ctrlKey && !key.metaKey && this.dialogs.size === 0) {
        key.preventDefault();
        if (this.openPopup)
          this.closePopup(true);
        else
          this.openMenu(this.menus[0], document.activeElement, true);
        return;
      }
      if (document.activeElement !== this.canvas || this.dialogs.size > 0 || this.openPopup || key.altKey ||
          key.ctrlKey || key.metaKey)
        return;
      const virtualKey = virtualKeys[key.key];
      if (virtualKey === undefined)
        return;
      key.preventDefault();
      if (!key.repeat)
        this.pressKey(virtualKey, down);
    }

    pointerPosition(pointer) {
      const box = this.canvas.getBoundingClientRect();
      return [Math.floor((pointer.clientX - box.left) * frameWidth / box.width),
        Math.floor((pointer.clientY - box.top) * frameHeight / box.height)];
    }

    listenToCanvas() {
      const canvas = this.canvas;
      canvas.addEventListener('contextmenu', (menu) => menu.preventDefault());
      canvas.addEventListener('pointerdown', (pointer) => {
        canvas.focus();
        if (pointer.pointerType === 'touch') {
          // A tap on the picture is the start key.
          this.showTouchControls();
          this.pressKey(virtualKeys.Enter, true);
          return;
        }
        this.events.push([event.pointerButton, pointerButtons[pointer.button] || 0, 1]);
      });
      canvas.addEventListener('pointerup', (pointer) => {
        if (pointer.pointerType === 'touch') {
          this.pressKey(virtualKeys.Enter, false);
          return;
        }
        this.events.push([event.pointerButton, pointerButtons[pointer.button] || 0, 0]);
      });
      canvas.addEventListener('pointermove', (pointer) => {
        if (pointer.pointerType === 'touch')
          return;
        const [x, y] = this.pointerPosition(pointer);
        let buttons = 0;
        if (pointer.buttons & 1) buttons |= 1;
        if (pointer.buttons & 2) buttons |= 2;
        if (pointer.buttons & 4) buttons |= 16;
        this.events.push([event.pointerMoved, x, y, buttons]);
      });
    }

    // On a device without a keyboard: up, down and serve, each pressed and released as its key.
    listenToTouchControls() {
      if (!window.matchMedia('(any-pointer: fine)').matches)
        this.showTouchControls();
      for (const button of this.touch.querySelectorAll('button')) {
        const virtualKey = Number(button.dataset.key);
        button.addEventListener('pointerdown', (pointer) => {
          pointer.preventDefault();
          button.setPointerCapture(pointer.pointerId);
          this.pressKey(virtualKey, true);
        });
        for (const type of ['pointerup', 'pointercancel'])
          button.addEventListener(type, () => this.pressKey(virtualKey, false));
        button.addEventListener('contextmenu', (menu) => menu.preventDefault());
      }
    }

    showTouchControls() { this.touch.hidden = false; }

    // The frame at whole-number scales of device pixels: in the window the smallest sharp one, in
    // full screen the largest that fits beside the panel. A page narrower than the frame (a
    // phone's) shows it at the page's width, still drawn nearest-neighbour. Where the panel does
    // not fit beside the frame it goes below it.
    layout() {
      const ratio = window.devicePixelRatio || 1;
      const normal = Math.max(1, Math.round(ratio));
      const width = document.documentElement.clientWidth || window.innerWidth;
      let scale = normal;
      if (document.fullscreenElement) {
        const height = window.innerHeight - this.menubar.offsetHeight;
        scale = Math.max(1, Math.floor(Math.min((window.innerWidth - panelWidth) * ratio / frameWidth,
          height * ratio / frameHeight)));
      } else if (width * ratio < frameWidth * normal) {
        scale = width * ratio / frameWidth;
      }
      const shown = frameWidth * scale / ratio;
      this.canvas.style.width = `${shown}px`;
      this.canvas.style.height = `${frameHeight * scale / ratio}px`;
      this.game.classList.toggle('narrow', !document.fullscreenElement && shown + panelWidth > width);
      for (const dialog of this.dialogs.values())
        this.fitDialog(dialog.element);
    }

    // A dialog larger than the window (a phone's) is shown smaller, whole.
    fitDialog(element) {
      if (!element.open)
        return;
      element.style.zoom = '';
      const margin = 8;
      const fit = Math.min(1, (window.innerWidth - margin) / element.offsetWidth,
        (window.innerHeight - margin) / element.offsetHeight);
      if (fit < 1)
        element.style.zoom = String(fit);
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

    createWindow(title, width, height) {
      document.title = title;
      this.clientWidth = width;
      this.clientHeight = height;
      this.canvas.focus();
    }

    // pixels is a view of the program's memory, drawn at once (without a copy of its own).
    drawFrame(pixels, width, height) {
      if (this.canvas.width !== width || this.canvas.height !== height) {
        this.canvas.width = width;
        this.canvas.height = height;
      }
      this.context2d.putImageData(new ImageData(new Uint8ClampedArray(pixels.buffer, pixels.byteOffset, pixels.length),
        width, height), 0, 0);
      this.framesDrawn += 1;
      if (this.firstFrameAt === null)
        this.firstFrameAt = performance.now();
    }

    setFullscreen(on) {
      this.wantsFullscreen = on;
      if (on && !document.fullscreenElement && this.game.requestFullscreen) {
        this.game.requestFullscreen().catch(() => {
          if (this.wantsFullscreen)
            this.events.push([event.deactivated, 1]);
        });
      } else if (!on && document.fullscreenElement) {
        document.exitFullscreen().catch(() => {});
      }
    }

    returnFocus() {
      if (this.dialogs.size === 0)
        this.canvas.focus();
    }

    command(number, control) {
      this.events.push([event.command, number, control]);
      this.returnFocus();
    }

    // The menu bar from the program's menu data. As on the desktops: F10, or Enter, Space or Down
    // on a focused title, opens a menu with its first item focused; Up and Down move in it, Left
    // and Right to the next menu; Escape closes it and gives the focus back to where it was.
    createMenu(items) {
      this.menubar.textContent = '';
      this.menus = [];
      items.forEach((item, position) => {
        const path = String(position);
        if (item.popup.length === 0) {
          const spacer = document.createElement('span');
          spacer.className = 'spacer';
          spacer.textContent = withoutMnemonic(item.text);
          this.menuTexts.set(path, spacer);
          this.menubar.appendChild(spacer);
          return;
        }
        const menu = document.createElement('div');
        menu.className = 'menu';
        const title = document.createElement('button');
        title.type = 'button';
        title.className = 'title';
        title.id = `menu-title-${path}`;
        title.textContent = withoutMnemonic(item.text);
        title.setAttribute('aria-haspopup', 'menu');
        title.setAttribute('aria-expanded', 'false');
        title.addEventListener('mousedown', (mouse) => mouse.preventDefault());
        const popup = document.createElement('div');
        popup.className = 'popup';
        popup.id = `menu-${path}`;
        popup.setAttribute('role', 'menu');
        popup.setAttribute('aria-labelledby', title.id);
        title.setAttribute('aria-controls', popup.id);
        popup.hidden = true;
        const entry = { menu, popup, title };
        title.addEventListener('click', (click) => {
          const wasOpen = this.openPopup && this.openPopup.popup === popup;
          this.closePopup(false);
          // A click from the keyboard (Enter, Space) has no mouse button count.
          if (!wasOpen)
            this.openMenu(entry, click.detail === 0 ? title : this.canvas, click.detail === 0);
        });
        title.addEventListener('keydown', (key) => {
          if (key.key === 'ArrowDown' && !this.openPopup) {
            key.preventDefault();
            this.openMenu(entry, title, true);
          } else if ((key.key === 'ArrowLeft' || key.key === 'ArrowRight') && !this.openPopup) {
            key.preventDefault();
            const titles = this.menus.map((each) => each.title);
            const at = titles.indexOf(title) + (key.key === 'ArrowRight' ? 1 : -1);
            titles[(at + titles.length) % titles.length].focus();
          }
        });
        title.addEventListener('mouseenter', () => {
          if (this.openPopup && this.openPopup.popup !== popup)
            this.openMenu(entry, this.openPopup.returnTo, false);
        });
        popup.addEventListener('keydown', (key) => this.menuKey(key));
        item.popup.forEach((data, index) => popup.appendChild(this.menuItem(data, `${path}.${index}`)));
        this.menuTexts.set(path, title);
        menu.append(title, popup);
        this.menubar.appendChild(menu);
        this.menus.push(entry);
      });
      const fullscreen = document.createElement('button');
      fullscreen.type = 'button';
      fullscreen.className = 'title fullscreen';
      fullscreen.textContent = '\u26f6';
      fullscreen.dataset.word = 'fullscreen';
      fullscreen.title = fullscreen.ariaLabel = this.words().fullscreen;
      fullscreen.addEventListener('mousedown', (mouse) => mouse.preventDefault());
      fullscreen.addEventListener('click', () => {
        this.events.push([event.maximize]);
        this.returnFocus();
      });
      this.menubar.appendChild(fullscreen);
    }

    // Opens one menu (closing another); returnTo gets the focus when it closes by Escape.
    openMenu(entry, returnTo, focusFirst) {
      if (!entry)
        return;
      if (this.openPopup)
        this.closePopup(false);
      entry.popup.hidden = false;
      entry.title.classList.add('open');
      entry.title.setAttribute('aria-expanded', 'true');
      this.openPopup = { ...entry, returnTo: returnTo || this.canvas };
      this.events.push([event.menuOpened]);
      if (focusFirst)
        this.focusMenuItem(0, 1);
    }

    // Focuses the enabled item at position (or the next one in the direction given).
    focusMenuItem(position, direction) {
      const items = Array.from(this.openPopup.popup.querySelectorAll('.item'));
      for (let step = 0; step < items.length; ++step) {
        const item = items[((position + step * direction) % items.length + items.length) % items.length];
        if (!item.disabled) {
          item.focus();
          return;
        }
      }
      this.openPopup.popup.focus();
    }

    menuKey(key) {
      const open = this.openPopup;
      if (!open)
        return;
      const items = Array.from(open.popup.querySelectorAll('.item'));
      const at = items.indexOf(document.activeElement);
      const moves = {
        ArrowDown: () => this.focusMenuItem(at + 1, 1),
        ArrowUp: () => this.focusMenuItem(at < 0 ? items.length - 1 : at - 1, -1),
        Home: () => this.focusMenuItem(0, 1),
        End: () => this.focusMenuItem(items.length - 1, -1),
        ArrowRight: () => this.nextMenu(1),
        ArrowLeft: () => this.nextMenu(-1),
        Escape: () => this.closePopup(true),
        Tab: () => this.closePopup(false),
      };
      const move = moves[key.key];
      if (!move)
        return;
      if (key.key !== 'Tab')
        key.preventDefault();
      key.stopPropagation();
      move();
    }

    nextMenu(direction) {
      const at = this.menus.findIndex((entry) => entry.popup === this.openPopup.popup);
      this.openMenu(this.menus[(at + direction + this.menus.length) % this.menus.length], this.openPopup.returnTo, true);
    }

    menuItem(entry, path) {
      const item = document.createElement('button');
      item.type = 'button';
      item.className = 'item';
      item.tabIndex = -1;
      item.textContent = withoutMnemonic(entry.text);
      item.disabled = !entry.enabled;
      item.dataset.command = entry.command;
      const roles = { check: 'menuitemcheckbox', radio: 'menuitemradio', none: 'menuitem' };
      item.setAttribute('role', roles[entry.mark]);
      if (entry.mark !== 'none')
        item.setAttribute('aria-checked', String(entry.checked));
      item.addEventListener('mousedown', (mouse) => mouse.preventDefault());
      item.addEventListener('click', () => {
        this.closePopup(false);
        if (entry.command !== 0)
          this.command(entry.command, 0);
      });
      this.menuTexts.set(path, item);
      return item;
    }

    closePopup(giveFocusBack) {
      const open = this.openPopup;
      if (!open)
        return;
      open.popup.hidden = true;
      open.title.classList.remove('open');
      open.title.setAttribute('aria-expanded', 'false');
      this.openPopup = null;
      this.events.push([event.menuClosed]);
      if (giveFocusBack)
        (open.returnTo || this.canvas).focus();
    }

    setMenuText(path, text) {
      const element = this.menuTexts.get(path);
      if (element)
        element.textContent = withoutMnemonic(text);
    }

    setMenuMark(command, checked) {
      for (const item of this.menubar.querySelectorAll(`[data-command="${command}"][aria-checked]`))
        item.setAttribute('aria-checked', String(checked));
    }

    // The panel's buttons, placed in the client area's pixels beside the frame.
    createButton(id, caption, multiLine, x, y, width, height) {
      const button = document.createElement('button');
      button.type = 'button';
      button.textContent = caption;
      if (multiLine)
        button.className = 'multi';
      button.addEventListener('mousedown', (mouse) => mouse.preventDefault());
      button.addEventListener('click', () => this.command(0, id));
      this.buttons.set(id, button);
      this.moveButton(id, x, y, width, height);
      this.panel.appendChild(button);
    }

    setButtonText(id, caption) {
      const button = this.buttons.get(id);
      if (button)
        button.textContent = caption;
    }

    moveButton(id, x, y, width, height) {
      const button = this.buttons.get(id);
      if (!button)
        return;
      Object.assign(button.style, { left: `${x - frameWidth}px`, top: `${y}px`, width: `${width}px`, height: `${height}px` });
    }

    // Dialogs from the program's dialog data: each control where the data puts it.
    openDialog(description) {
      const id = ++this.dialogsMade;
      const element = document.createElement('dialog');
      element.className = 'sandolin-dialog';
      const header = document.createElement('header');
      const caption = document.createElement('span');
      caption.className = 'caption';
      caption.id = `dialog-${id}-caption`;
      element.setAttribute('aria-labelledby', caption.id);
      header.appendChild(caption);
      const body = document.createElement('div');
      body.className = 'body';
      body.style.width = `${description.width}px`;
      body.style.height = `${description.height}px`;
      const dialog = { element, caption, controls: new Map(), commands: [], waiter: null, busy: false, shown: false,
        focusWanted: null, defaultId: 0, cancelId: 0 };
      if (description.closeBox) {
        const close = document.createElement('button');
        close.type = 'button';
        close.textContent = '\u00d7';
        close.dataset.word = 'close';
        close.ariaLabel = this.words().close;
        close.tabIndex = -1;
        close.addEventListener('click', () => this.dialogCommand(dialog, 2));
        header.appendChild(close);
      }
      for (const control of description.controls)
        body.appendChild(this.dialogControl(dialog, control));
      this.nameFields(id, description.controls, dialog.controls);
      element.append(header, body);
      this.holdBackHeldKeys(element);
      element.addEventListener('cancel', (cancel) => {
        cancel.preventDefault();
        // Escape is the cancel button's, and does nothing in a dialog without one.
        if (dialog.cancelId !== 0)
          this.dialogCommand(dialog, dialog.cancelId);
      });
      element.addEventListener('keydown', (key) => {
        if (key.key !== 'Enter' || key.target.tagName === 'BUTTON' ||
            (key.target.tagName === 'TEXTAREA' && !key.target.readOnly))
          return;
        key.preventDefault();
        if (dialog.defaultId !== 0)
          this.dialogCommand(dialog, dialog.defaultId);
      });
      element.addEventListener('close', () => {
        if (dialog.waiter)
          dialog.waiter(-1);
        dialog.waiter = null;
      });
      document.body.appendChild(element);
      this.dialogs.set(id, dialog);
      return id;
    }

    dialogControl(dialog, control) {
      let element;
      let text;
      switch (control.kind) {
        case 'defaultButton':
        case 'button':
          element = text = document.createElement('button');
          element.type = 'button';
          if (control.kind === 'defaultButton') {
            element.classList.add('default');
            dialog.defaultId = control.id;
          }
          if (control.id === 2)
            dialog.cancelId = 2;
          element.addEventListener('click', () => this.dialogCommand(dialog, control.id));
          break;
        case 'edit':
          if (control.multiLine) {
            element = text = document.createElement('textarea');
            element.style.overflowY = control.scroll ? 'auto' : 'hidden';
          } else {
            element = text = document.createElement('input');
            element.type = control.password ? 'password' : 'text';
            element.autocomplete = control.password ? 'current-password' : 'username';
          }
          element.readOnly = control.readOnly;
          if (control.readOnly && control.whiteReadOnly)
            element.classList.add('white');
          break;
        case 'group':
          element = document.createElement('fieldset');
          text = document.createElement('legend');
          element.appendChild(text);
          break;
        default:
          element = text = document.createElement('div');
          element.className = 'static';
          break;
      }
      element.dataset.control = control.id;
      Object.assign(element.style, { left: `${control.x}px`, top: `${control.y}px`, width: `${control.width}px`,
        height: `${control.height}px` });
      dialog.controls.set(control.id, text);
      this.writeControl(text, control.text);
      return element;
    }

    // A text field is named by the group box around it, as the desktops' screen readers name it.
    nameFields(id, controls, elements) {
      const inside = (inner, outer) => inner.x >= outer.x && inner.y >= outer.y &&
        inner.x + inner.width <= outer.x + outer.width && inner.y + inner.height <= outer.y + outer.height;
      for (const field of controls.filter((control) => control.kind === 'edit')) {
        const group = controls.find((control) => control.kind === 'group' && inside(field, control));
        if (!group)
          continue;
        const legend = elements.get(group.id);
        legend.id = `dialog-${id}-group-${group.id}`;
        elements.get(field.id).setAttribute('aria-labelledby', legend.id);
      }
    }

    writeControl(element, text) {
      if (element.tagName === 'INPUT' || element.tagName === 'TEXTAREA')
        element.value = text;
      else
        element.textContent = text;
    }

    dialogCommand(dialog, command) {
      if (dialog.busy)
        return;
      if (dialog.waiter) {
        const waiter = dialog.waiter;
        dialog.waiter = null;
        waiter(command);
      } else {
        dialog.commands.push(command);
      }
    }

    setDialogCaption(id, text) {
      const dialog = this.dialogs.get(id);
      if (dialog)
        dialog.caption.textContent = text;
    }

    setDialogText(id, control, text) {
      const dialog = this.dialogs.get(id);
      const element = dialog && dialog.controls.get(control);
      if (element)
        this.writeControl(element, text);
    }

    dialogText(id, control) {
      const dialog = this.dialogs.get(id);
      const element = dialog && dialog.controls.get(control);
      if (!element)
        return '';
      return element.tagName === 'INPUT' || element.tagName === 'TEXTAREA' ? element.value : element.textContent;
    }

    focusDialogControl(id, control) {
      const dialog = this.dialogs.get(id);
      if (!dialog)
        return;
      dialog.focusWanted = control;
      const element = dialog.controls.get(control);
      if (dialog.shown && element)
        element.focus();
    }

    setDialogBusy(id, busy) {
      const dialog = this.dialogs.get(id);
      if (!dialog)
        return;
      dialog.busy = busy;
      dialog.element.classList.toggle('busy', busy);
    }

    waitForDialogCommand(id) {
      const dialog = this.dialogs.get(id);
      if (!dialog)
        return Promise.resolve(-1);
      if (!dialog.shown) {
        dialog.shown = true;
        this.closePopup(false);
        dialog.element.showModal();
        this.fitDialog(dialog.element);
        const wanted = dialog.controls.get(dialog.focusWanted);
        if (wanted)
          wanted.focus();
      }
      if (dialog.commands.length > 0)
        return Promise.resolve(dialog.commands.shift());
      return new Promise((resolve) => { dialog.waiter = resolve; });
    }

    closeDialog(id) {
      const dialog = this.dialogs.get(id);
      if (!dialog)
        return;
      this.dialogs.delete(id);
      dialog.waiter = null;
      if (dialog.element.open)
        dialog.element.close();
      dialog.element.remove();
      this.returnFocus();
    }

    // A message box: the text and the buttons of the set; Escape dismisses it (answer 0).
    messageBox(text, caption, buttons) {
      return new Promise((resolve) => {
        const element = document.createElement('dialog');
        element.className = 'sandolin-dialog box';
        element.setAttribute('role', 'alertdialog');
        const header = document.createElement('header');
        const title = document.createElement('span');
        title.className = 'caption';
        title.textContent = caption;
        header.appendChild(title);
        const body = document.createElement('div');
        body.className = 'text';
        body.textContent = text;
        const row = document.createElement('div');
        row.className = 'buttons';
        let answered = false;
        const answer = (value) => {
          if (answered)
            return;
          answered = true;
          element.close();
          element.remove();
          this.dialogs.delete(key);
          this.returnFocus();
          resolve(value);
        };
        const key = `box${++this.dialogsMade}`;
        title.id = `${key}-caption`;
        body.id = `${key}-text`;
        element.setAttribute('aria-labelledby', title.id);
        element.setAttribute('aria-describedby', body.id);
        for (const [word, value] of boxButtons[buttons] || boxButtons[0]) {
          const button = document.createElement('button');
          button.type = 'button';
          button.textContent = this.words()[word];
          button.dataset.answer = value;
          button.addEventListener('click', () => answer(value));
          row.appendChild(button);
        }
        this.holdBackHeldKeys(element);
        element.addEventListener('cancel', (cancel) => {
          cancel.preventDefault();
          answer(0);
        });
        element.append(header, body, row);
        document.body.appendChild(element);
        this.dialogs.set(key, { element });
        element.showModal();
        this.fitDialog(element);
        row.firstChild.focus();
      });
    }

    loadSettings(name) {
      try {
        return this.storage ? this.storage.getItem(name) : null;
      } catch (error) {
        return null;
      }
    }

    storeSettings(name, text) {
      try {
        if (!this.storage)
          return false;
        this.storage.setItem(name, text);
        return true;
      } catch (error) {
        return false;
      }
    }

    host() { return location.host; }

    randomBytes(bytes) {
      try {
        crypto.getRandomValues(bytes);
        return true;
      } catch (error) {
        return false;
      }
    }

    // A new tab may open only within a gesture of the user (pop-up blockers allow no other). A
    // page asked for later, as when an exchange with the server ends, is offered as a link in the
    // dialog in front (or above the game), which the player's click opens.
    openInNewTab(url) {
      this.openedPages.push(url);
      const activation = navigator.userActivation;
      if (!activation || activation.isActive) {
        try {
          window.open(url, '_blank', 'noopener');
          return true;
        } catch (error) {
          // Refused: offered as a link.
        }
      }
      this.offerLink(url);
      return true;
    }

    offerLink(url) {
      const open = Array.from(this.dialogs.values()).filter((dialog) => dialog.element.open);
      const place = open.length > 0 ? open[open.length - 1].element : document.getElementById('opener');
      let notice = place.querySelector('.opener');
      if (!notice) {
        notice = document.createElement('p');
        notice.className = 'opener';
        notice.setAttribute('role', 'status');
        place.appendChild(notice);
      }
      notice.textContent = `${this.words().open} `;
      const link = document.createElement('a');
      link.href = url;
      link.target = '_blank';
      link.rel = 'noopener';
      link.textContent = url;
      link.addEventListener('click', () => notice.remove());
      notice.appendChild(link);
      place.hidden = false;
    }

    // One HTTP exchange with the page's own origin: its status, 0 when no reply came, -1 when it
    // took longer than timeout milliseconds.
    async fetchFromOrigin(method, path, headerLines, body, timeout) {
      this.lastReply = new Uint8Array(0);
      // Only the page's own server is ever asked ("//host/..." would name another).
      let address;
      try {
        address = new URL(path, location.origin);
      } catch (error) {
        return 0;
      }
      if (!path.startsWith('/') || address.origin !== location.origin)
        return 0;
      const headers = new Headers();
      for (const line of headerLines.split('\r\n')) {
        const colon = line.indexOf(':');
        if (colon <= 0)
          continue;
        try {
          headers.append(line.slice(0, colon).trim(), line.slice(colon + 1).trim());
        } catch (error) {
          // A line that is no header is not sent.
        }
      }
      const stop = new AbortController();
      const timer = setTimeout(() => stop.abort(), timeout);
      try {
        const reply = await fetch(address, {
          method, headers, body: method === 'GET' || method === 'HEAD' ? undefined : body,
          credentials: 'same-origin', cache: 'no-store', redirect: 'error', signal: stop.signal,
        });
        this.lastReply = new Uint8Array(await reply.arrayBuffer());
        return reply.status;
      } catch (error) {
        return stop.signal.aborted ? -1 : 0;
      } finally {
        clearTimeout(timer);
      }
    }

    programEnded() {
      showMessage(this.watching ? 'The replay has ended. Reload the page to watch it again.'
        : 'The game has ended. Reload the page to play again.');
    }

    replayRefused(reason) {
      refuseReplay(`The replay cannot be played: ${reason}.`);
    }
  }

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
})();
