// The song's output, in the browser's audio thread: it plays the blocks of samples that the page
// renders with FluidSynth, in order, and hands each played block back, so that the page keeps a
// few blocks ahead and fills the same memory again. Without a block at hand it plays silence.
class SandolinSong extends AudioWorkletProcessor {
  constructor() {
    super();
    this.blocks = [];
    this.offset = 0;
    this.port.onmessage = ({ data }) => this.blocks.push(data);
  }

  process(inputs, outputs) {
    const [left, right] = outputs[0];
    let done = 0;
    while (done < left.length && this.blocks.length > 0) {
      const block = this.blocks[0];
      const count = Math.min(left.length - done, block.left.length - this.offset);
      left.set(block.left.subarray(this.offset, this.offset + count), done);
      right.set(block.right.subarray(this.offset, this.offset + count), done);
      done += count;
      this.offset += count;
      if (this.offset === block.left.length) {
        this.blocks.shift();
        this.offset = 0;
        this.port.postMessage(block, [block.left.buffer, block.right.buffer]);
      }
    }
    left.fill(0, done);
    right.fill(0, done);
    return true;
  }
}

registerProcessor('sandolin-song', SandolinSong);
