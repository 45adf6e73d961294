// The offline copy of the site: one cache per release, named after it, made
// of the release's files checked byte for byte against their digests, so a
// file of another release (an old copy in the browser's cache, or a new one
// published meanwhile) never gets in. The connectivity probe is never
// answered from here.
const VERSION = '@VERSION@';
// Each file's path and the first 16 hex digits of its SHA-256.
const FILES = @FILES@;
// Without these the toy cannot start: no offline copy lacks them.
const ESSENTIAL = ['./', 'toybelt-page.js', 'toybelt.js', 'toybelt.wasm', 'sounds.json'];
const PREFIX = VERSION.replace(/-[^-]*$/, '-');
const TYPES = { html: 'text/html', js: 'text/javascript', wasm: 'application/wasm', json: 'application/json',
                webmanifest: 'application/manifest+json', png: 'image/png', mp3: 'audio/mpeg', txt: 'text/plain' };
const scope = new URL('./', self.location.href);
const paths = Object.keys(FILES);
const pathOf = (url) => {
  const u = new URL(url);
  if (u.origin !== scope.origin || !u.pathname.startsWith(scope.pathname)) return null;
  const p = u.pathname.slice(scope.pathname.length) || './';
  return p === 'index.html' ? './' : p;
};

async function digest(buf) {
  const d = new Uint8Array(await crypto.subtle.digest('SHA-256', buf));
  return Array.from(d.subarray(0, 8), (b) => b.toString(16).padStart(2, '0')).join('');
}

// The response as this release has it, or null: a body of other bytes, a
// failed answer or a dropped network all give null.
async function checked(path, respP) {
  try {
    const resp = await respP;
    if (!resp || !resp.ok) return null;
    const buf = await resp.arrayBuffer();
    if (await digest(buf) !== FILES[path]) return null;
    const ext = path === './' ? 'html' : path.split('.').pop();
    return new Response(buf, { headers: { 'Content-Type': TYPES[ext] || 'application/octet-stream' } });
  } catch (e) {
    return null;
  }
}

// One file into `cache`: from an older release's cache when unchanged, from
// what the browser already fetched for the page, and only then from the
// network, past the browser's cache.
async function keep(cache, olds, path) {
  const url = new URL(path, scope).href;
  let resp = null;
  for (const old of olds) {
    resp = await checked(path, old.match(url));
    if (resp) break;
  }
  if (!resp) resp = await checked(path, fetch(url, { cache: 'only-if-cached', mode: 'same-origin' }));
  if (!resp) resp = await checked(path, fetch(url, { cache: 'reload' }));
  if (!resp) return false;
  await cache.put(url, resp);
  return true;
}

async function tell(message) {
  for (const c of await self.clients.matchAll({ type: 'window', includeUncontrolled: true })) c.postMessage(message);
}

// Fills this release's cache with what it lacks, a few files at a time;
// resolves to the paths still missing.
let filling = null;
function fill(olds) {
  if (filling) return filling;
  filling = (async () => {
    const cache = await caches.open(VERSION);
    const have = new Set((await cache.keys()).map((r) => pathOf(r.url)));
    const todo = paths.filter((p) => !have.has(p));
    const missing = [];
    let next = 0;
    await Promise.all(Array.from({ length: 4 }, async () => {
      while (next < todo.length) {
        const p = todo[next++];
        if (!(await keep(cache, olds, p))) missing.push(p);
      }
    }));
    return missing;
  })().finally(() => { filling = null; });
  return filling;
}

const olderCaches = async () => {
  const names = (await caches.keys()).filter((k) => k.startsWith(PREFIX) && k !== VERSION);
  return Promise.all(names.map((k) => caches.open(k)));
};

async function report(missing) {
  await tell({ type: 'offline', release: VERSION, total: paths.length, missing: missing.length,
               essentialMissing: missing.some((p) => ESSENTIAL.includes(p)) });
}

self.addEventListener('install', (e) => {
  e.waitUntil((async () => {
    const olds = await olderCaches();
    const missing = await fill(olds);
    // A new release replaces an older one only when it is complete; a first
    // copy is taken with what could be fetched, and the rest comes later.
    if (olds.length ? missing.length : missing.some((p) => ESSENTIAL.includes(p))) {
      await report(missing);
      throw new Error(missing.length + ' files of ' + VERSION + ' could not be fetched');
    }
    if (!olds.length) await self.skipWaiting();
  })());
});

self.addEventListener('activate', (e) => {
  e.waitUntil((async () => {
    for (const k of await caches.keys()) if (k.startsWith(PREFIX) && k !== VERSION) await caches.delete(k);
    await self.clients.claim();
  })());
});

self.addEventListener('message', (e) => {
  const type = e.data && e.data.type;
  // The page asks for what is still missing, on each visit and with backoff.
  if (type === 'fill') e.waitUntil(fill([]).then(report));
  // The visitor tapped the new version's note: this release takes over now.
  else if (type === 'update-now') e.waitUntil(self.skipWaiting());
});

self.addEventListener('fetch', (e) => {
  if (e.request.method !== 'GET') return;
  const path = pathOf(e.request.url);
  if (path === null || path === 'probe.txt' || !(path in FILES)) return;
  e.respondWith((async () => {
    const cache = await caches.open(VERSION);
    const hit = await cache.match(new URL(path, scope).href);
    if (hit) return hit;
    // Not kept yet: fetched now and kept only if it is this release's file;
    // anything else answers as a failed fetch, never another release's bytes.
    const resp = await checked(path, fetch(e.request.url, { cache: 'reload' }));
    if (!resp) {
      self.registration.update().catch(() => {});
      return new Response('not in this release', { status: 503 });
    }
    await cache.put(new URL(path, scope).href, resp.clone());
    return resp;
  })());
});
