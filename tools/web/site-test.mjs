// The site's compressed copies: made for what compresses, remade when their
// file changes, removed with it, never listed for the offline copy, and in
// the built site always the bytes of their file.
//   node site-test.mjs [SITE]
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import { compressible, isCopy, precompress } from './precompress.mjs';

let failed = 0;
const check = (ok, what) => { if (!ok) { failed++; console.error('FAIL: ' + what); } };
const unpack = { '.br': zlib.brotliDecompressSync, '.gz': zlib.gunzipSync };
const decodes = (copy, file) => {
  try { return unpack[path.extname(copy)](fs.readFileSync(copy)).equals(fs.readFileSync(file)); } catch { return false; }
};

// A small site made again as a build makes it.
{
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'toybelt-precompress-'));
  const at = (f) => path.join(dir, f);
  const text = (n) => Array.from({ length: 500 }, (_, i) => `line ${i} of release ${n}`).join('\n');
  fs.mkdirSync(at('sounds'));
  fs.writeFileSync(at('app.js'), text(1));
  fs.writeFileSync(at('tiny.txt'), 'ok');
  fs.writeFileSync(at('sounds/a.mp3'), text(1));
  fs.writeFileSync(at('gone.json'), text(1));
  let t = await precompress(dir);
  check(t.made === 4, `copies of app.js and gone.json: ${JSON.stringify(t)}`);
  check(!fs.existsSync(at('tiny.txt.br')) && !fs.existsSync(at('sounds/a.mp3.br')), 'no copy of an MP3 or of what would not shrink');

  // The same bytes written again (a build copies its files anew): the copy stays and is not older.
  fs.writeFileSync(at('app.js'), text(1));
  fs.rmSync(at('gone.json'));
  t = await precompress(dir);
  check(t.made === 0 && t.kept === 2 && t.removed === 2, `kept when still right, removed with their file: ${JSON.stringify(t)}`);
  check(fs.statSync(at('app.js.br')).mtimeMs >= fs.statSync(at('app.js')).mtimeMs, 'a kept copy is not older than its file');

  // A new release: the copies hold its bytes.
  fs.writeFileSync(at('app.js'), text(2));
  t = await precompress(dir);
  check(t.made === 2 && decodes(at('app.js.br'), at('app.js')) && decodes(at('app.js.gz'), at('app.js')),
        `remade for a changed file: ${JSON.stringify(t)}`);
  fs.rmSync(dir, { recursive: true, force: true });
}

// The built site.
const site = process.argv[2];
if (site) {
  const files = [];
  const walk = (d) => {
    for (const e of fs.readdirSync(d, { withFileTypes: true })) {
      const full = path.join(d, e.name);
      if (e.isDirectory()) walk(full); else files.push(full);
    }
  };
  walk(site);
  const copies = files.filter(isCopy);
  check(copies.some((c) => c.endsWith('toybelt.wasm.br')) && copies.some((c) => c.endsWith('toybelt.wasm.gz')), 'the wasm has its copies');
  for (const c of copies) {
    const of = c.slice(0, -3);
    check(compressible.has(path.extname(of)), `${c}: a copy of what needs none`);
    check(decodes(c, of), `${c}: not the bytes of ${path.basename(of)}`);
  }
  const sw = fs.readFileSync(path.join(site, 'sw.js'), 'utf8');
  const listed = sw.match(/"[^"]*\.(br|gz)"/g);
  check(!listed, `the offline copy lists compressed copies: ${listed}`);
}

if (failed) process.exit(1);
console.log('site: all checks passed');
