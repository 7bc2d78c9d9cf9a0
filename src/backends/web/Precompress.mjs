// node Precompress.mjs FOLDER
//
// Writes beside every file of the folder that compresses its gzip (.gz) and brotli (.br) copy at
// the highest levels, for servers that send a precompressed copy to browsers that accept it; a
// copy that would not be smaller is not written, and copies of files no longer there are removed.
// The copies carry no time stamp, so the same files give the same bytes.
import { existsSync, readFileSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { brotliCompressSync, constants, gzipSync } from 'node:zlib';

const folder = process.argv[2];
const copies = {
  '.gz': (bytes) => gzipSync(bytes, { level: 9 }),
  '.br': (bytes) => brotliCompressSync(bytes, {
    params: { [constants.BROTLI_PARAM_QUALITY]: constants.BROTLI_MAX_QUALITY, [constants.BROTLI_PARAM_SIZE_HINT]: bytes.length },
  }),
};
const isCopy = (name) => Object.keys(copies).some((suffix) => name.endsWith(suffix));

for (const name of readdirSync(folder)) {
  const file = join(folder, name);
  if (isCopy(name)) {
    if (!existsSync(file.slice(0, -3)))
      rmSync(file);
    continue;
  }
  const bytes = readFileSync(file);
  for (const [suffix, compress] of Object.entries(copies)) {
    const compressed = compress(bytes);
    if (compressed.length < bytes.length)
      writeFileSync(file + suffix, compressed);
    else
      rmSync(file + suffix, { force: true });
  }
}
