// The sound: the effect voice and the song from FluidSynth, through one WebAudio output.
import { loadScript } from './page-common.js';

const songGain = 0.7;
const songRate = 22050;
// js-synthesizer's InterpolationValues.Linear.
const linearInterpolation = 1;
// The song is rendered in blocks of this many frames, and kept this many frames ahead.
const songBlockFrames = 1024;
const songFramesAhead = 3072;
const effectGain = 0.35;

// One WebAudio output: the effect voice and the song from FluidSynth (js-synthesizer) meet in
// one gain node. The browser lets the output run from the user's first gesture on.
export class Sound {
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
    // As the Linux program does: the effects are recorded at 11025 and 22050 Hz and the song needs
    // no more, and a lower rate halves what the synthesizer costs; the browser converts the
    // output to the device's rate. A browser that cannot run at that rate runs at its own.
    for (const wanted of [{ sampleRate: songRate }, {}]) {
      try {
        this.context = new AudioContextType(wanted);
        break;
      } catch (error) {
        this.context = null;
      }
    }
    if (!this.context)
      return;
    this.output = this.context.createGain();
    this.output.connect(this.context.destination);
    this.analyser = null;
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

  // Keeps the song's output a few blocks ahead of what it plays (about 140 ms at 22050 Hz): the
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

  // The loudness of what the output plays now, as the root mean square of its last samples. The
  // analyser that measures it joins the output when first asked (it costs the audio thread work).
  level() {
    if (!this.context)
      return 0;
    if (!this.analyser) {
      this.analyser = this.context.createAnalyser();
      this.analyser.fftSize = 2048;
      this.output.connect(this.analyser);
    }
    const samples = new Float32Array(this.analyser.fftSize);
    this.analyser.getFloatTimeDomainData(samples);
    let sum = 0;
    for (const sample of samples)
      sum += sample * sample;
    return Math.sqrt(sum / samples.length);
  }
}
