// Precompressed copies of the site's text, scripts and wasm: X.br and X.gz
// beside X, for hosts that send them to clients that accept them (serve.mjs
// does). MP3 and PNG are compressed already and get none; a copy that would
// not be smaller is not kept.
import fs from 'node:fs';
import path from 'node:path';
import { promisify } from 'node:util';
import zlib from 'node:zlib';

export const compressible = new Set(['.html', '.js', '.mjs', '.wasm', '.json', '.webmanifest', '.txt', '.svg', '.css']);
export const isCopy = (name) => name.endsWith('.br') || name.endsWith('.gz');

const ways = [
  { suffix: '.br',
    pack: (b) => promisify(zlib.brotliCompress)(b, { params: {
      [zlib.constants.BROTLI_PARAM_QUALITY]: zlib.constants.BROTLI_MAX_QUALITY,
      [zlib.constants.BROTLI_PARAM_SIZE_HINT]: b.length } }),
    unpack: promisify(zlib.brotliDecompress) },
  { suffix: '.gz', pack: (b) => promisify(zlib.gzip)(b, { level: 9 }), unpack: promisify(zlib.gunzip) },
];

function filesUnder(dir) {
  const out = [];
  for (const e of fs.readdirSync(dir, { withFileTypes: true })) {
    const full = path.join(dir, e.name);
    if (e.isDirectory()) out.push(...filesUnder(full));
    else if (e.isFile()) out.push(full);
  }
  return out;
}

// Makes or refreshes the copies under DIR and removes those whose file is
// gone; resolves to {made, kept, removed}. A copy that still holds its
// file's bytes is kept and touched, so that it is not older than a file
// written again with the same bytes (servers take an older copy as stale).
export async function precompress(dir) {
  const all = filesUnder(dir);
  const present = new Set(all);
  const tally = { made: 0, kept: 0, removed: 0 };
  for (const f of all) {
    if (!isCopy(f)) continue;
    const of = f.slice(0, -3);
    if (!present.has(of) || !compressible.has(path.extname(of))) { fs.rmSync(f); tally.removed++; }
  }
  await Promise.all(all.filter((f) => !isCopy(f) && compressible.has(path.extname(f))).map(async (f) => {
    const bytes = await fs.promises.readFile(f);
    for (const w of ways) {
      const copy = f + w.suffix;
      if (present.has(copy)) {
        const same = await w.unpack(await fs.promises.readFile(copy)).then((b) => b.equals(bytes), () => false);
        if (same) {
          const now = new Date();
          await fs.promises.utimes(copy, now, now);
          tally.kept++;
          continue;
        }
      }
      const packed = await w.pack(bytes);
      if (packed.length >= bytes.length) {
        if (present.has(copy)) { fs.rmSync(copy); tally.removed++; }
        continue;
      }
      await fs.promises.writeFile(copy + '.part', packed);
      await fs.promises.rename(copy + '.part', copy);
      tally.made++;
    }
  }));
  return tally;
}
