// Figures of the browser build, measured in a browser engine (headless
// Chromium with SwiftShader WebGL unless told; Firefox and WebKit headed on
// an X server of their own) against the built site on loopback:
//   node bench-web.mjs SITE_DIR WAV_DIR [RUNS] [--engine chromium|firefox|webkit] [--query Q]
// sizes raw and gzip; bytes before the first frame and for all sounds; load
// to first frame and to all sounds decoded; CPU time of one frame while the
// crank is held and draw calls per frame; tap to sound start.
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import { ENGINES, finger, launch, serve } from './browser.mjs';
import { countGlCalls, openTestPage, runLines } from './scenario-page.mjs';

const argv = process.argv.slice(2);
const option = (name, fallback) => {
  const i = argv.indexOf(name);
  return i < 0 ? fallback : argv.splice(i, 2)[1];
};
const engine = option('--engine', 'chromium');
// Page switches for every page measured, e.g. renderer=2d.
const extra = option('--query', '');
const [site, wavDir, runsArg] = argv;
if (!site || !wavDir || !ENGINES.includes(engine)) {
  console.error(`usage: node bench-web.mjs SITE_DIR WAV_DIR [RUNS] [--engine ${ENGINES.join('|')}] [--query Q]`);
  process.exit(2);
}
const amp = extra ? '&' + extra : '';
const runs = parseInt(runsArg || '5', 10);
const kb = (n) => (n / 1024).toFixed(1) + ' KiB';
const mb = (n) => (n / 1048576).toFixed(2) + ' MiB';
const median = (xs) => { const s = [...xs].sort((a, b) => a - b); return s.length ? s[Math.floor(s.length / 2)] : NaN; };
const dirBytes = (dir, ext) => fs.readdirSync(dir).filter((f) => f.endsWith(ext))
  .reduce((n, f) => n + fs.statSync(path.join(dir, f)).size, 0);

for (const f of ['toybelt.wasm', 'toybelt.js', 'toybelt-page.js']) {
  const b = fs.readFileSync(path.join(site, f));
  console.log(`${f}: ${kb(b.length)} raw, ${kb(zlib.gzipSync(b, { level: 9 }).length)} gzip`);
}
console.log(`sounds: ${mb(dirBytes(path.join(site, 'sounds'), '.mp3'))} MP3 from ${mb(dirBytes(wavDir, '.wav'))} WAV`);

const server = await serve(site);
const browser = await launch(engine);
console.log(`engine: ${engine}${extra ? ', ' + extra : ''}`);
try {
  // Cold loads, each in a fresh context with no offline copy.
  const first = [], decoded = [], startup = [], before = [];
  for (let i = 0; i < runs; i++) {
    const ctx = await browser.createBrowserContext();
    const page = await ctx.newPage();
    await page.setViewport({ width: 844, height: 390, deviceScaleFactor: 3, hasTouch: true, isMobile: true, isLandscape: true });
    await page.goto(server.url + '?nosw' + amp, { waitUntil: 'load', timeout: 90000 });
    await page.waitForFunction(() => window.toybeltStats && toybeltStats.allDecoded !== null, { timeout: 60000, polling: 20 });
    const r = await page.evaluate(() => {
      const s = toybeltStats;
      const ff = s.start + s.firstFrame;
      const entries = [performance.getEntriesByType('navigation')[0], ...performance.getEntriesByType('resource')];
      const bytes = entries.filter((e) => e.responseEnd <= ff).reduce((n, e) => n + (e.transferSize || e.encodedBodySize || 0), 0);
      return { firstFrame: ff, allDecoded: s.start + s.allDecoded, startup: s.start + s.startupDecoded, bytes };
    });
    first.push(r.firstFrame);
    decoded.push(r.allDecoded);
    startup.push(r.startup);
    before.push(r.bytes);
    await ctx.close();
  }
  console.log(`navigation to first frame: median ${median(first).toFixed(0)} ms (${first.map((x) => x.toFixed(0)).join(', ')})`);
  console.log(`navigation to start-up sounds decoded: median ${median(startup).toFixed(0)} ms`);
  console.log(`navigation to all sounds decoded: median ${median(decoded).toFixed(0)} ms`);
  console.log(`bytes before the first frame: ${kb(median(before))}`);

  // One frame while the crank is held: each `tick 1` is one turn that ticks,
  // then its frame is drawn; draw calls are counted on the WebGL context.
  const page = await openTestPage(browser, server.url, { width: 844, height: 390, dpr: 3, query: extra });
  const gl = await page.evaluate(() => !!toybeltTest.gl());
  if (gl) await countGlCalls(page, ['drawElements', 'drawArrays']);
  const lines = ['wait 3000', 'tap playButton', 'settle', 'tap menuLeft.activeButton',
    'tap areaMenuList.areaBuckle.menuItemLion', 'settle', 'tap areaZentoDriver.bottleLeft.corvial.#0',
    'tap areaZentoDriver.bottleLeft.corvial.#0', 'settle', 'tap areaZentoDriver.bottleLeft.corvial.#0', 'settle',
    'press areaZentoDriver.rotateButtonOver', 'tick 15'];
  const r = await runLines(page, lines);
  if (r.status) throw new Error(r.message);
  const frames = await page.evaluate(() => {
    const out = [];
    for (let i = 0; i < 150; i++) {
      const calls = window.glCalls, framesBefore = toybeltStats.frames;
      const t0 = performance.now();
      toybeltTest.line('tick 1');
      toybeltTest.deliver();  // draws the frame the tick left
      out.push([performance.now() - t0, window.glCalls - calls, toybeltStats.frames - framesBefore, toybeltStats.lastTriangles]);
    }
    return out;
  });
  const drawn = frames.filter((f) => f[2] > 0);
  const ms = drawn.map((f) => f[0]);
  // Firefox rounds performance.now() to a millisecond: the mean says more there.
  console.log(`one frame with the crank held: median ${median(ms).toFixed(2)} ms CPU, mean ${(ms.reduce((a, b) => a + b, 0) / ms.length).toFixed(2)} ms, ` +
              `90th percentile ${[...ms].sort((a, b) => a - b)[Math.floor(drawn.length * 0.9)].toFixed(2)} ms ` +
              `(${drawn.length} of ${frames.length} ticks drew)` +
              (gl ? `, ${median(drawn.map((f) => f[1] / f[2]))} draw call(s) a frame, ${median(drawn.map((f) => f[3]))} triangles` : ''));
  await page.close();

  // Tap to sound start on the page's real clock: the touch's timestamp to the
  // AudioBufferSourceNode.start call, plus what the context says it adds.
  const taps = [];
  for (let i = 0; i < runs; i++) {
    const ctx = await browser.createBrowserContext();
    const p = await ctx.newPage();
    await p.setViewport({ width: 1280, height: 720, deviceScaleFactor: 1, hasTouch: true, isMobile: true, isLandscape: true });
    await p.goto(server.url + '?nosw' + amp, { waitUntil: 'load', timeout: 90000 });
    await p.waitForFunction(() => window.toybeltStats && toybeltStats.startupDecoded !== null, { timeout: 60000, polling: 20 });
    // A tap on the splash first, which takes no taps before 3 s: the gesture
    // that lets audio start, so the tap below measures a running context.
    await finger(p, 'down', 20, 20);
    await finger(p, 'up', 20, 20);
    await new Promise((res) => setTimeout(res, 3200));
    const state = await p.evaluate(() => (window.toybeltAudioState ? toybeltAudioState() : ''));
    // The play button sits at the bottom middle of the splash.
    await finger(p, 'down', 640, 614);
    await finger(p, 'up', 640, 614);
    await p.waitForFunction(() => toybeltStats.taps.length > 0, { timeout: 5000, polling: 5 }).catch(() => {});
    const t = await p.evaluate(() => toybeltStats.taps[0] || null);
    if (t) t.state = state;
    if (t) taps.push(t);
    await ctx.close();
  }
  if (taps.length) {
    const m = median(taps.map((t) => t.ms));
    console.log(`tap (touchend timestamp) to AudioBufferSourceNode.start: median ${m.toFixed(1)} ms (${taps.map((t) => t.ms.toFixed(1)).join(', ')}); ` +
                `of it in the page's handler: median ${median(taps.map((t) => t.inHandlerMs)).toFixed(2)} ms; context ${taps[0].state}, baseLatency ${(taps[0].baseLatency * 1000).toFixed(1)} ms, outputLatency ${(taps[0].outputLatency * 1000).toFixed(1)} ms`);
  } else {
    console.log('tap to sound start: no sound started after the tap');
  }
} finally {
  await browser.close();
  await server.stop();
}
