// Clock and input: the game's clock (real or virtual), the keys, the pointer on the picture, the
// touch controls and game controllers, queued until the program looks.
import { frameWidth, frameHeight, event } from './page-common.js';

// Windows virtual-key codes of the keys the program reads, by KeyboardEvent.key.
export const virtualKeys = {
  Enter: 0x0d, ' ': 0x20, Spacebar: 0x20, ArrowLeft: 0x25, Left: 0x25, ArrowUp: 0x26, Up: 0x26,
  ArrowRight: 0x27, Right: 0x27, ArrowDown: 0x28, Down: 0x28, F1: 0x70,
};
export const releaseAllKeys = 0;
export const pointerButtons = { 0: 1, 2: 2, 1: 16 };
// The longest the program goes without looking at the clock while it runs, with room for a busy
// machine: beyond it the page was held.
export const longestTurn = 250;

// The page option script: key presses and releases at times of the virtual clock, as
// "MILLISECONDSdKEY" (down) and "MILLISECONDSuKEY" (up) with virtual-key codes, separated by
// commas.
export function parseScript(text) {
  const steps = [];
  for (const step of (text || '').split(',')) {
    const match = /^(\d+)([du])(\d+)$/.exec(step.trim());
    if (match)
      steps.push([Number(match[1]), Number(match[3]), match[2] === 'd']);
  }
  return steps.sort((a, b) => a[0] - b[0]);
}

// Methods of the page (sandolin-page.js), which the program calls as Module.page.NAME.
export const inputMethods = {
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
  },

  clockIsVirtual() { return this.virtualClock; },

  advanceVirtualClock(milliseconds) { this.virtualTime += milliseconds; },

  // The program waits for the page (a dialog, a message box, an exchange): the clock runs on.
  async waiting(promise) {
    this.waits += 1;
    try {
      return await promise;
    } finally {
      this.waits -= 1;
      this.lastClockLook = null;
    }
  },

  keysDown() { return Array.from(this.heldKeyCodes); },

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
  },

  nextKey() {
    // On the virtual clock a script may press and release keys at set times.
    while (this.script.length > 0 && this.script[0][0] <= this.virtualTime - this.virtualStart)
      this.keys.push(this.script.shift().slice(1));
    return this.keys.shift() || null;
  },

  nextWindowEvent() { return this.events.shift() || null; },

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
  },

  keySampled(virtualKey) { this.keySamples[virtualKey] = (this.keySamples[virtualKey] || 0) + 1; },

  isForeground() { return this.focused && !document.hidden; },

  pressKey(virtualKey, down) { this.keys.push([virtualKey, down]); },

  deactivate() {
    this.keys.push([releaseAllKeys, false]);
    this.events.push([event.deactivated, 1]);
  },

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
  },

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
  },

  pointerPosition(pointer) {
    const box = this.canvas.getBoundingClientRect();
    return [Math.floor((pointer.clientX - box.left) * frameWidth / box.width),
      Math.floor((pointer.clientY - box.top) * frameHeight / box.height)];
  },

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
  },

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
  },

  showTouchControls() { this.touch.hidden = false; },
};
