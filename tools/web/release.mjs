// A release of the site: every file's digest and the release's name, written
// into the service worker, so that each release is a cache of its own made
// of exactly its own bytes.
import { createHash } from 'node:crypto';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { isCopy } from './precompress.mjs';

// The worker's template, with the page's other files.
export const workerTemplate = path.join(path.dirname(fileURLToPath(import.meta.url)), '..', '..', 'src', 'platform', 'web', 'page', 'sw.js');

const digest = (bytes) => createHash('sha256').update(bytes).digest('hex').slice(0, 16);

// Writes DIR/sw.js from the worker's template for the files now in DIR;
// returns the release's name and its files.
export function stampRelease(dir, template = workerTemplate) {
  const files = [];
  const walk = (sub, rel) => {
    for (const f of fs.readdirSync(sub).sort()) {
      const full = path.join(sub, f), r = rel ? rel + '/' + f : f;
      if (fs.statSync(full).isDirectory()) walk(full, r);
      else if (f !== 'sw.js' && f !== 'probe.txt' && !isCopy(f)) files.push(r);
    }
  };
  walk(dir, '');
  const digests = {};
  const whole = createHash('sha256');
  for (const f of files) {
    const d = digest(fs.readFileSync(path.join(dir, f)));
    // The page itself is kept under the folder's own address.
    digests[f === 'index.html' ? './' : f] = d;
    whole.update(f).update(d);
  }
  const version = 'toybelt-' + whole.digest('hex').slice(0, 16);
  const sw = fs.readFileSync(template, 'utf8').replace('@VERSION@', version).replace('@FILES@', JSON.stringify(digests));
  fs.writeFileSync(path.join(dir, 'sw.js'), sw);
  return { version, files };
}
