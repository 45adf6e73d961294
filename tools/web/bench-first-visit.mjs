// A visitor's first and repeat visits on a phone, measured in headless
// Chromium (844x390 at 3x, touch) with the network throttled through the
// browser's own devtools profiles and the CPU slowed 4x:
//   node bench-first-visit.mjs SITE_DIR [--runs N] [--profiles slow3g,fast3g,4g] [--cache-control VALUE]
// Each run is a fresh profile: the first visit, then, with the server gone
// dark, a repeat visit from the offline copy. Times are from navigation start,
// as the page's toybeltStats reports them; bytes are counted on the wire
// between the browser and the server, so the page's and the service worker's
// fetches are both in (the page's share is read from the page's own log).
// --cache-control: the header the server sends, as a host would.
import fs from 'node:fs';
import net from 'node:net';
import path from 'node:path';
import { launch, serve } from './browser.mjs';

const argv = process.argv.slice(2);
const site = argv[0];
if (!site || site.startsWith('--')) {
  console.error('usage: node bench-first-visit.mjs SITE_DIR [--runs N] [--profiles slow3g,fast3g,4g] [--cache-control VALUE]');
  process.exit(2);
}
let runs = 3, only = null;
const serveOptions = {};
for (let i = 1; i < argv.length; i += 2) {
  if (argv[i] === '--runs') runs = parseInt(argv[i + 1], 10);
  else if (argv[i] === '--profiles') only = argv[i + 1].split(',');
  else if (argv[i] === '--cache-control') serveOptions.cacheControl = argv[i + 1];
  else { console.error('bench-first-visit: unknown option ' + argv[i]); process.exit(2); }
}

// Throughput in bytes per second, as devtools takes it.
const profiles = [
  { id: 'slow3g', name: 'slow 3G (400 kbps, 400 ms)', kbps: 400, latency: 400 },
  { id: 'fast3g', name: 'fast 3G (1.6 Mbps, 150 ms)', kbps: 1600, latency: 150 },
  { id: '4g', name: '4G (9 Mbps, 60 ms)', kbps: 9000, latency: 60 },
].filter((p) => !only || only.includes(p.id));
const conditions = (p) => ({ offline: false, latency: p.latency, downloadThroughput: p.kbps * 1000 / 8,
                             uploadThroughput: p.kbps * 1000 / 8 });

const median = (xs) => {
  const s = xs.filter((x) => x !== null && Number.isFinite(x)).sort((a, b) => a - b);
  return s.length ? s[Math.floor(s.length / 2)] : null;
};

// A pass-through in front of the server that counts what it sends back and,
// once dark, refuses every connection as a dropped network would.
function countingProxy(target) {
  const { hostname, port } = new URL(target);
  const sockets = new Set();
  const proxy = { bytes: 0, dark: false, url: '' };
  const server = net.createServer((client) => {
    if (proxy.dark) { client.destroy(); return; }
    const upstream = net.connect(Number(port), hostname);
    sockets.add(client);
    sockets.add(upstream);
    client.pipe(upstream);
    upstream.on('data', (d) => { proxy.bytes += d.length; });
    upstream.pipe(client);
    const end = () => { client.destroy(); upstream.destroy(); sockets.delete(client); sockets.delete(upstream); };
    client.on('error', end).on('close', end);
    upstream.on('error', end).on('close', end);
  });
  proxy.goDark = () => { proxy.dark = true; for (const s of sockets) s.destroy(); sockets.clear(); };
  proxy.close = () => new Promise((r) => { proxy.goDark(); server.close(r); });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => {
    proxy.url = `http://127.0.0.1:${server.address().port}/`;
    resolve(proxy);
  }));
}

// A phone's page: its size, touch, 4x slower CPU, the network profile (or
// none), and the page's own bytes from devtools' log.
async function phonePage(ctx, profile) {
  const page = await ctx.newPage();
  await page.setViewport({ width: 844, height: 390, deviceScaleFactor: 3, hasTouch: true, isMobile: true, isLandscape: true });
  const cdp = await page.createCDPSession();
  await cdp.send('Network.enable');
  if (profile) await cdp.send('Network.emulateNetworkConditions', conditions(profile));
  await cdp.send('Emulation.setCPUThrottlingRate', { rate: 4 });
  page.ownBytes = 0;
  const viaWorker = new Set();
  cdp.on('Network.responseReceived', (e) => { if (e.response.fromServiceWorker) viaWorker.add(e.requestId); });
  cdp.on('Network.loadingFinished', (e) => { if (!viaWorker.has(e.requestId)) page.ownBytes += e.encodedDataLength; });
  // Long tasks after the first frame: what a tap could have waited behind.
  await page.evaluateOnNewDocument(() => {
    window.benchLongTasks = [];
    new PerformanceObserver((l) => {
      for (const e of l.getEntries()) {
        const s = window.toybeltStats;
        if (s && s.firstFrame !== null && e.startTime > s.start + s.firstFrame) window.benchLongTasks.push(e.duration);
      }
    }).observe({ type: 'longtask', buffered: true });
  });
  page.errors = [];
  page.on('pageerror', (e) => page.errors.push(String(e)));
  return page;
}

// What the page reports once every sound is decoded (or the wait runs out).
async function visit(page, url, { waitOffline }) {
  await page.goto(url, { waitUntil: 'load', timeout: 240000 });
  await page.waitForFunction(() => window.toybeltStats && toybeltStats.allDecoded !== null,
                             { timeout: 240000, polling: 100 }).catch(() => {});
  if (waitOffline) {
    // The offline copy is complete: the page says so where it can, else the
    // worker is active (it activates only with every file kept).
    await page.waitForFunction(() => (window.toybeltStats && toybeltStats.offlineReady !== undefined
      ? toybeltStats.offlineReady !== null
      : navigator.serviceWorker.ready.then(() => true)), { timeout: 240000, polling: 200 }).catch(() => {});
  }
  return page.evaluate(() => {
    const s = toybeltStats;
    const at = (x) => (x === null || x === undefined ? null : s.start + x);
    const ff = at(s.firstFrame);
    const entries = [performance.getEntriesByType('navigation')[0], ...performance.getEntriesByType('resource')];
    const before = ff === null ? null
      : entries.filter((e) => e.responseEnd <= ff).reduce((n, e) => n + (e.transferSize || 0), 0);
    return { firstFrame: ff, startup: at(s.startupDecoded), all: at(s.allDecoded), before,
             offlineReady: at(s.offlineReady), longTasks: window.benchLongTasks.length,
             longestTask: Math.max(0, ...window.benchLongTasks), decodeStep: s.longestDecodeStepMs ?? null };
  });
}

const server = await serve(site, serveOptions);
const proxy = await countingProxy(server.url);
const browser = await launch();
const rows = [];
try {
  for (const profile of profiles) {
    const first = [], repeat = [];
    for (let i = 0; i < runs; i++) {
      proxy.dark = false;
      proxy.bytes = 0;
      const ctx = await browser.createBrowserContext();
      // The worker's own fetches go through the same profile.
      ctx.on('targetcreated', async (t) => {
        if (t.type() !== 'service_worker') return;
        try {
          const s = await t.createCDPSession();
          await s.send('Network.enable');
          await s.send('Network.emulateNetworkConditions', conditions(profile));
        } catch (e) { /* the worker stopped before it could be throttled */ }
      });
      const page = await phonePage(ctx, profile);
      const r = await visit(page, proxy.url, { waitOffline: true });
      // Whatever the worker still fetches is counted too.
      await new Promise((res) => setTimeout(res, 1000));
      r.total = proxy.bytes;
      r.page = page.ownBytes;
      r.errors = page.errors.length;
      first.push(r);
      await page.close();
      proxy.goDark();
      const again = await phonePage(ctx, null);
      const r2 = await visit(again, proxy.url, { waitOffline: false }).catch(() => ({}));
      r2.total = proxy.bytes - r.total;
      repeat.push(r2);
      console.error(`${profile.id} run ${i + 1}: ${JSON.stringify(r)} then offline ${JSON.stringify(r2)}`);
      await ctx.close();
    }
    rows.push({ profile, first, repeat });
  }
} finally {
  await browser.close();
  await proxy.close();
  await server.stop();
}

const kb = (x) => (x === null ? '–' : Math.round(x / 1024).toLocaleString('en'));
const s = (x) => (x === null ? '–' : (x / 1000).toFixed(1) + ' s');
const range = (xs) => {
  const v = xs.filter((x) => x !== null && x !== undefined);
  return v.length ? `${s(Math.min(...v))}–${s(Math.max(...v))}`.replace(' s–', '–') : '–';
};
console.log(`median of ${runs}; served by serve.mjs` + (serveOptions.cacheControl ? ` with Cache-Control: ${serveOptions.cacheControl}` : ''));
console.log('| network | KB before the first frame | first frame | start-up sounds decoded | all decoded | KB fetched in all (page + service worker) | offline copy complete |');
console.log('|---|---|---|---|---|---|---|');
for (const row of rows) {
  const { profile, first, repeat } = row;
  const m = (k) => median(first.map((r) => r[k]));
  const page = m('page'), total = m('total');
  console.log(`| ${profile.name} | ${kb(m('before'))} | ${s(m('firstFrame'))} | ${s(m('startup'))} | ${s(m('all'))} | ` +
              `${kb(page)} + ${kb(total === null || page === null ? null : Math.max(0, total - page))} | ${s(m('offlineReady'))} |`);
  row.repeatLine = `| repeat visit, offline (after ${profile.id}) | | ${range(repeat.map((r) => r.firstFrame))} | ` +
    `${range(repeat.map((r) => r.startup))} | ${range(repeat.map((r) => r.all))} | ${kb(median(repeat.map((r) => r.total)))} | |`;
}
for (const r of rows) console.log(r.repeatLine);
for (const { profile, first, repeat } of rows) {
  console.log(`${profile.id}: tasks over 50 ms after the first frame: ${first.map((r) => r.longTasks).join(', ')} ` +
              `(longest ${Math.round(Math.max(...first.map((r) => r.longestTask)))} ms); on the repeat visit ` +
              `${repeat.map((r) => r.longTasks).join(', ')} (longest ${Math.round(Math.max(0, ...repeat.map((r) => r.longestTask || 0)))} ms); ` +
              `the decoder's longest step on the main thread: ${first.map((r) => (r.decodeStep ?? NaN).toFixed(1)).join(', ')} ms`);
}
// What the site weighs as the server sends it here: each file's gzip copy
// where the build made one (Chromium asks for brotli only over HTTPS), else
// the file; and as brotli, what an HTTPS host sends.
const weigh = (dir, ext) => {
  let n = 0, bytes = 0;
  for (const e of fs.readdirSync(dir, { withFileTypes: true })) {
    const f = path.join(dir, e.name);
    if (e.isDirectory()) {
      const sub = weigh(f, ext);
      n += sub.n;
      bytes += sub.bytes;
    } else if (!/\.(br|gz)$/.test(e.name) && e.name !== 'probe.txt') {
      n++;
      bytes += fs.statSync(fs.existsSync(f + ext) ? f + ext : f).size;
    }
  }
  return { n, bytes };
};
const gz = weigh(site, '.gz'), br = weigh(site, '.br');
console.log(`the site: ${gz.n} files, ${kb(gz.bytes)} KB with gzip (${kb(br.bytes)} KB with brotli); a first visit fetched ` +
            rows.map(({ profile, first }) => `${(100 * median(first.map((r) => r.total)) / gz.bytes).toFixed(1)} % of it (${profile.id})`).join(', ') +
            ', HTTP headers included');
const errors = rows.flatMap((r) => r.first.map((x) => x.errors)).reduce((a, b) => a + b, 0);
console.log(`page errors: ${errors}`);
