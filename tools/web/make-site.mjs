// Writes the static site: the page, the wasm build, the sounds as MP3 with
// their exact lengths in sounds.json, the app manifest, icons and the
// service worker's file list, with compressed copies of the text and wasm.
//   node make-site.mjs --web DIR --sounds DIR --out DIR --startup FILE [--icons DIR] [--emblems DIR]
import { execFile } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { promisify } from 'node:util';
import { precompress } from './precompress.mjs';
import { stampRelease } from './release.mjs';

const run = promisify(execFile);
const here = path.dirname(fileURLToPath(import.meta.url));
// The page's own files live with the browser world.
const page = path.join(here, '..', '..', 'src', 'platform', 'web', 'page');
const args = {};
for (let i = 2; i < process.argv.length; i += 2) args[process.argv[i].replace(/^--/, '')] = process.argv[i + 1];
for (const need of ['web', 'sounds', 'out']) {
  if (!args[need]) { console.error('make-site: --' + need + ' DIR is needed'); process.exit(2); }
}
const out = args.out;
const bitrate = args.bitrate || '40';
fs.mkdirSync(path.join(out, 'sounds'), { recursive: true });

// Sample frames and rate of a PCM WAV file.
function wavInfo(file) {
  const b = fs.readFileSync(file);
  if (b.toString('ascii', 0, 4) !== 'RIFF' || b.toString('ascii', 8, 12) !== 'WAVE') throw new Error('not a WAV file: ' + file);
  let p = 12, rate = 0, align = 0;
  while (p + 8 <= b.length) {
    const id = b.toString('ascii', p, p + 4), size = b.readUInt32LE(p + 4);
    if (id === 'fmt ') { rate = b.readUInt32LE(p + 12); align = b.readUInt16LE(p + 20); }
    if (id === 'data') return { rate, frames: Math.floor(Math.min(size, b.length - p - 8) / align) };
    p += 8 + size + (size & 1);
  }
  throw new Error('no samples in ' + file);
}

// What a decoder that ignores the encoder's gapless tag (Chromium does)
// leaves in front of the samples: the encoder's delay plus the MP3
// decoder's own 529 frames. The delay is in the LAME tag of the first frame
// when it fits there; at low rates the frame is too small for the tag and
// the encoder's fixed delay of 576 frames holds.
function leadOf(file) {
  const b = fs.readFileSync(file);
  const firstFrame = b.subarray(0, Math.min(b.length, 512));
  const i = firstFrame.indexOf('LAME');
  if (i < 0 || i + 24 > firstFrame.length) return 576 + 529;
  return ((b[i + 21] << 4) | (b[i + 22] >> 4)) + 529;
}

function copy(from, name) {
  fs.copyFileSync(from, path.join(out, name));
}

const started = Date.now();
const wavs = fs.readdirSync(args.sounds).filter((f) => f.endsWith('.wav')).sort();
const keys = wavs.map((f) => f.slice(0, -4));
// Encode what changed, on every core.
const todo = keys.filter((k) => {
  const mp3 = path.join(out, 'sounds', k + '.mp3');
  return !fs.existsSync(mp3) || fs.statSync(mp3).mtimeMs < fs.statSync(path.join(args.sounds, k + '.wav')).mtimeMs;
});
let next = 0;
async function encoder() {
  while (next < todo.length) {
    const k = todo[next++];
    const tmp = path.join(out, 'sounds', k + '.mp3.part');
    await run('lame', ['--quiet', '--noreplaygain', '-m', 'm', '-b', bitrate, '--cbr',
                       path.join(args.sounds, k + '.wav'), tmp]);
    fs.renameSync(tmp, path.join(out, 'sounds', k + '.mp3'));
  }
}
// availableParallelism: the cores this run may use (taskset, cgroups), not the machine's.
await Promise.all(Array.from({ length: Math.max(1, os.availableParallelism()) }, encoder));

// Start-up set: the sounds a first session plays, in the order it plays them.
const startup = args.startup && fs.existsSync(args.startup)
  ? fs.readFileSync(args.startup, 'utf8').split('\n').map((s) => s.trim()).filter((s) => s && keys.includes(s))
  : [];
const order = [...new Set([...startup, ...keys])];
const sounds = {};
let rate = 0;
for (const k of keys) {
  const w = wavInfo(path.join(args.sounds, k + '.wav'));
  if (rate && w.rate !== rate) throw new Error(k + ' is at ' + w.rate + ' Hz, the others at ' + rate);
  rate = w.rate;
  sounds[k] = { file: k + '.mp3', frames: w.frames };
}
const lead = keys.length ? leadOf(path.join(out, 'sounds', keys[0] + '.mp3')) : 0;
fs.writeFileSync(path.join(out, 'sounds.json'),
  JSON.stringify({ rate, lead, startup: new Set(startup).size, order, sounds }));

// Drop sounds that no longer exist.
for (const f of fs.readdirSync(path.join(out, 'sounds'))) {
  if (!keys.includes(f.replace(/\.mp3(\.part)?$/, ''))) fs.rmSync(path.join(out, 'sounds', f));
}

for (const f of ['index.html', 'toybelt-page.js', 'manifest.webmanifest', 'probe.txt']) copy(path.join(page, f), f);
copy(path.join(args.web, 'toybelt.js'), 'toybelt.js');
copy(path.join(args.web, 'toybelt.wasm'), 'toybelt.wasm');
// The bottles' pictures and their licence notice travel with the site.
if (args.emblems) {
  for (const f of ['emblems.png', 'LICENSE-emblems.txt']) {
    if (fs.existsSync(path.join(args.emblems, f))) copy(path.join(args.emblems, f), f);
  }
}
if (args.icons) {
  for (const f of fs.readdirSync(args.icons)) if (f.endsWith('.png')) copy(path.join(args.icons, f), f);
}

// The offline copy's list, digests and version: a new build is a new cache.
const { version, files } = stampRelease(out, path.join(page, 'sw.js'));
// Last, so that the worker's script gets its copies too.
const copies = await precompress(out);
console.log(`site: ${out} (${files.length} files, ${todo.length} sounds encoded, ${copies.made} compressed copies made,`
            + ` ${version}, ${Date.now() - started} ms)`);
