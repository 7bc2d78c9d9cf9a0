// The picture: the canvas at its scale, the frames the program draws, full screen.
import { frameWidth, frameHeight, panelWidth, event } from './page-common.js';

// Methods of the page (sandolin-page.js), which the program calls as Module.page.NAME.
export const canvasMethods = {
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
  },

  createWindow(title, width, height) {
    document.title = title;
    this.clientWidth = width;
    this.clientHeight = height;
    this.canvas.focus();
  },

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
  },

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
  },
};
