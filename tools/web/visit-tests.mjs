// Visits as a host meets them: releases published over a running site, a
// file the host lost, a network that drops in the middle of the first visit.
// Each check has its own copy of the site, its own server and its own
// browser profile, so they run side by side.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { serve } from './browser.mjs';
import { stampRelease } from './release.mjs';

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// The site's compressed copies come along with their times, as a host's
// upload keeps them: a file published over one is newer than its copy, which
// the server then leaves alone and compresses the file on the way.
function copySite(site) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'toybelt-site-'));
  fs.cpSync(site, dir, { recursive: true, preserveTimestamps: true });
  return dir;
}

// Writes `changes` (file -> new text) into the served folder as a host's
// upload would, and the release's worker last.
function publish(dir, changes) {
  for (const [f, text] of Object.entries(changes)) fs.writeFileSync(path.join(dir, f), text);
  stampRelease(dir);
}

// Release B marks the page, the page script and the sounds' list, so a page
// that mixes releases shows it.
function releaseB(dir) {
  const read = (f) => fs.readFileSync(path.join(dir, f), 'utf8');
  const sounds = JSON.parse(read('sounds.json'));
  publish(dir, {
    'index.html': read('index.html').replace('<html lang="en">', '<html lang="en" data-release="B">'),
    'toybelt-page.js': read('toybelt-page.js') + '\nwindow.toybeltRelease = "B";\n',
    'sounds.json': JSON.stringify({ ...sounds, release: 'B' }),
  });
}

// Which release each of three files came from, as this page got them.
const releasesSeen = (page) => page.evaluate(async () => [
  document.documentElement.dataset.release || 'A',
  window.toybeltRelease || 'A',
  (await (await fetch('sounds.json')).json()).release || 'A',
]);

// A phone's window, small: these visits test the copy, the releases and the
// network, not the picture, and the splash they wait on draws every frame
// (WebKit's offline check spent most of its CPU on it at 844x390 and three
// times the pixels; Chromium's visits go mostly to loading either way).
export const VISIT_VIEWPORT = { width: 320, height: 180, deviceScaleFactor: 1, hasTouch: true, isMobile: true, isLandscape: true };

async function visit(ctx, url, query = '') {
  const page = await ctx.newPage();
  await page.setViewport(VISIT_VIEWPORT);
  page.toyErrors = [];
  page.on('pageerror', (e) => page.toyErrors.push(String(e)));
  if (process.env.TOYBELT_PAGE_LOG) page.on('console', (m) => console.error('page:', m.text()));
  await page.goto(url + query, { waitUntil: 'load' });
  await page.waitForFunction(() => window.toybeltStats && toybeltStats.firstFrame !== null, { timeout: 30000, polling: 50 });
  return page;
}

// Closes `page`, the last one open of the site's release, and waits for the
// release waiting behind it to take over, as it does once that page is gone:
// the browser lets go of a closed tab's page a moment after it says it has
// closed, later on a busy machine, and a visit in between is still the old
// release's. A visitor coming back is that moment later.
async function closeLast(ctx, page) {
  await page.close();
  const watcher = await ctx.newPage();
  try {
    const cdp = await watcher.createCDPSession();
    const status = new Map();
    let told = false, wake = () => {};
    cdp.on('ServiceWorker.workerVersionUpdated', ({ versions }) => {
      for (const v of versions) status.set(v.versionId, v.status);
      told = true;
      wake();
    });
    await cdp.send('ServiceWorker.enable');
    const deadline = Date.now() + 30000;
    const waiting = () => [...status.values()].some((s) => s === 'installing' || s === 'installed' || s === 'activating');
    while ((!told || waiting()) && Date.now() < deadline) {
      await new Promise((r) => { wake = r; setTimeout(r, 100); });
    }
  } finally {
    await watcher.close();
  }
}

const offlineReady = (page, timeout = 60000) =>
  page.waitForFunction(() => toybeltStats.offlineReady !== null, { timeout, polling: 100 });
const offlineText = (page) => page.evaluate(() => {
  const box = document.getElementById('offline');
  return box.hidden ? '' : box.textContent;
});

export function visitChecks(browser, site, { check, assert }) {
  const checks = [];

  // A host that lets browsers keep files for ten minutes, and one that has
  // them ask every time: the visit after B is published still runs A whole
  // and says a new version is ready; the next one runs B whole.
  for (const cacheControl of ['max-age=600', 'no-cache']) {
    checks.push(() => check(`a new release reaches the second visit (Cache-Control: ${cacheControl})`, async () => {
      const dir = copySite(site);
      const server = await serve(dir, { cacheControl });
      const ctx = await browser.createBrowserContext();
      try {
        const first = await visit(ctx, server.url);
        await offlineReady(first);
        await first.close();
        releaseB(dir);
        const second = await visit(ctx, server.url);
        assert((await releasesSeen(second)).join() === 'A,A,A', 'the visit after publishing mixed releases: ' + await releasesSeen(second));
        await second.waitForFunction(() => toybeltStats.updateOffered, { timeout: 60000, polling: 100 });
        const note = await second.evaluate(() => {
          const b = document.getElementById('update');
          return b.hidden ? '' : b.textContent;
        });
        assert(note === 'new toy version: tap to update', 'the page did not tell of the new version: "' + note + '"');
        assert(!second.toyErrors.length, second.toyErrors.join('; '));
        if (cacheControl === 'no-cache') {
          // Tapped: the page starts again on B at once.
          await Promise.all([second.waitForNavigation({ waitUntil: 'load' }), second.tap('#update')]);
          await second.waitForFunction(() => window.toybeltStats && toybeltStats.firstFrame !== null, { timeout: 30000 });
          const seen = await releasesSeen(second);
          assert(seen.join() === 'B,B,B', 'after the tap the page runs ' + seen);
        }
        await closeLast(ctx, second);
        const third = await visit(ctx, server.url);
        const seen = await releasesSeen(third);
        assert(seen.join() === 'B,B,B', 'the second visit after publishing runs ' + seen);
        await third.close();
      } finally {
        await ctx.close();
        await server.stop();
        fs.rmSync(dir, { recursive: true, force: true });
      }
    }));
  }

  // One sound lost by the host and one damaged: the toy plays on (no
  // error escapes), the page says the offline copy is not complete, and once
  // the host has both again, they are fetched again, play, and the copy is
  // complete and starts the toy with the server gone.
  checks.push(() => check('a lost and a damaged sound are fetched again', async () => {
    const dir = copySite(site);
    const order = JSON.parse(fs.readFileSync(path.join(dir, 'sounds.json'), 'utf8')).order;
    const [lost, damaged] = [order.at(-1), order.at(-2)];
    const file = (k) => path.join(dir, 'sounds', k + '.mp3');
    const good = fs.readFileSync(file(damaged));
    fs.writeFileSync(file(damaged), Buffer.concat([good.subarray(0, 40), Buffer.alloc(good.length - 40, 0x55)]));
    let server = await serve(dir, { missing: ['/sounds/' + lost + '.mp3'] });
    const ctx = await browser.createBrowserContext();
    try {
      const page = await visit(ctx, server.url, '?test&allsounds');
      await page.waitForFunction(() => /trying again/.test(document.getElementById('offline').textContent),
                                 { timeout: 60000, polling: 100 });
      const decoded = await page.evaluate(() => toybeltTest.buffers().map((b) => b[0]));
      assert(!decoded.includes(lost) && !decoded.includes(damaged), 'a sound that could not be had was decoded');
      assert(decoded.length === order.length - 2, `${decoded.length} of ${order.length - 2} good sounds decoded`);
      fs.writeFileSync(file(damaged), good);
      const port = server.port;
      await server.stop();
      server = await serve(dir, { port });
      await offlineReady(page);
      // Read at once: the note hides itself after 5 s, which waiting for the
      // sounds below can outlast on a busy machine.
      const said = await offlineText(page);
      await page.waitForFunction((keys) => keys.every((k) => toybeltTest.buffers().some((b) => b[0] === k)),
                                 { timeout: 60000, polling: 100 }, [lost, damaged]);
      assert(said === 'ready to play offline', 'the page says: ' + said);
      assert(!page.toyErrors.length, page.toyErrors.join('; '));
      await page.close();
      await server.stop();
      server = null;
      const offline = await visit(ctx, 'http://127.0.0.1:' + port + '/', '?test&allsounds');
      await offline.waitForFunction((keys) => keys.every((k) => toybeltTest.buffers().some((b) => b[0] === k)),
                                    { timeout: 30000, polling: 100 }, [lost, damaged]);
      await offline.close();
    } finally {
      await ctx.close();
      if (server) await server.stop();
      fs.rmSync(dir, { recursive: true, force: true });
    }
  }));

  // The server stops in the middle of the first visit and comes back a few
  // seconds later: every sound arrives in the end and the copy completes.
  checks.push(() => check('a network dropped during the first visit is repaired', async () => {
    let server = await serve(site);
    const ctx = await browser.createBrowserContext();
    try {
      const page = await ctx.newPage();
      await page.setViewport(VISIT_VIEWPORT);
      page.toyErrors = [];
      page.on('pageerror', (e) => page.toyErrors.push(String(e)));
      const cdp = await page.createCDPSession();
      await cdp.send('Network.enable');
      // Slow enough that the sounds are still coming when the server stops.
      await cdp.send('Network.emulateNetworkConditions',
                     { offline: false, latency: 40, downloadThroughput: 600000, uploadThroughput: 600000 });
      // Not to the load event: over the slow network, beside four other
      // visits on a busy machine, it has come after more than 90 s (all the
      // preloads share the throttled line). The first frame is what counts.
      await page.goto(server.url + '?test&allsounds', { waitUntil: 'domcontentloaded', timeout: 90000 });
      await page.waitForFunction(() => window.toybeltStats && toybeltStats.firstFrame !== null, { timeout: 60000, polling: 20 });
      const port = server.port;
      await server.stop();
      server = null;
      await sleep(3000);
      const before = await page.evaluate(() => toybeltTest.decoded());
      server = await serve(site, { port });
      await page.waitForFunction(() => toybeltStats.allDecoded !== null, { timeout: 60000, polling: 100 });
      await offlineReady(page, 90000);
      const [decoded, all] = await page.evaluate(async () =>
        [toybeltTest.decoded(), Object.keys((await (await fetch('sounds.json')).json()).sounds).length]);
      assert(before < all, 'every sound was in before the server stopped; nothing was tested');
      await page.waitForFunction((n) => toybeltTest.decoded() === n, { timeout: 60000, polling: 100 }, all)
        .catch(() => {});
      const after = await page.evaluate(() => toybeltTest.decoded());
      assert(after === all, `${after} of ${all} sounds decoded after the server came back (${decoded} at the copy's end)`);
      assert(!page.toyErrors.length, page.toyErrors.join('; '));
      await page.close();
    } finally {
      await ctx.close();
      if (server) await server.stop();
    }
  }));
  return checks;
}
