// What drawing only what changed saves in the browser, measured in headless
// Chromium unless told (SwiftShader WebGL, so the GPU's work is CPU time too;
// Firefox and WebKit draw WebGL with Mesa's llvmpipe here):
//   node bench-web-drawing.mjs SITE_DIR [RUNS] [FRAMES] [MODES] [--engine NAME] [--screen WxH@DPR]
// For each way of drawing (the kept picture in a texture, kept by the canvas
// itself, every frame whole, the 2D canvas painter), runs interleaved so the machine's load falls on
// all alike: the crank held for FRAMES frames at the toy's 30 Hz, with the CPU
// time of the page's turns and of every Chromium process (browser, renderer,
// GPU) per frame; WebGL calls, triangles and pixels per frame. Then the belt
// left alone: calls and CPU while nothing changes.
import fs from 'node:fs';
import { ENGINES, launch, serve } from './browser.mjs';
import { countGlCalls, openTestPage, runLines } from './scenario-page.mjs';

const argv = process.argv.slice(2);
const option = (name, fallback) => {
  const i = argv.indexOf(name);
  return i < 0 ? fallback : argv.splice(i, 2)[1];
};
const engine = option('--engine', 'chromium');
const screen = option('--screen', '1280x720@1').match(/^(\d+)x(\d+)@(\d+(?:\.\d+)?)$/);
const [site, runsArg, framesArg, modesArg] = argv;
if (!site || !ENGINES.includes(engine) || !screen) {
  console.error('usage: node bench-web-drawing.mjs SITE_DIR [RUNS] [FRAMES] [MODES (texture,canvas,whole,2d)] ' +
                `[--engine ${ENGINES.join('|')}] [--screen WxH@DPR]`);
  process.exit(2);
}
const [width, height, dpr] = [+screen[1], +screen[2], +screen[3]];
const runs = parseInt(runsArg || '5', 10);
const frameCount = parseInt(framesArg || '150', 10);
const median = (xs) => { const s = [...xs].sort((a, b) => a - b); return s.length ? s[Math.floor(s.length / 2)] : NaN; };
const modes = [
  { key: 'texture', name: 'kept texture', query: 'keep-in-canvas=0' },
  { key: 'canvas', name: 'kept canvas', query: 'keep-in-canvas=1' },
  { key: 'whole', name: 'whole frames', query: 'full-redraw' },
  { key: '2d', name: '2D canvas', query: 'renderer=2d' },
].filter((m) => !modesArg || modesArg.split(',').includes(m.key));
const toBelt = ['wait 3000', 'tap playButton', 'settle', 'tap menuLeft.activeButton',
  'tap areaMenuList.areaBuckle.menuItemLion', 'settle', 'tap areaZentoDriver.bottleLeft.corvial.#0',
  'tap areaZentoDriver.bottleLeft.corvial.#0', 'settle', 'tap areaZentoDriver.bottleLeft.corvial.#0', 'settle'];

// CPU seconds (user + system) of a process and all it started.
const TICK = 100;  // USER_HZ on Linux
function treeCpu(root, byType = null) {
  const parent = new Map(), cpu = new Map(), type = new Map();
  for (const d of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(d)) continue;
    try {
      const stat = fs.readFileSync(`/proc/${d}/stat`, 'utf8');
      const f = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      parent.set(+d, +f[1]);
      cpu.set(+d, (+f[11] + +f[12]) / TICK);
      if (byType) type.set(+d, (fs.readFileSync(`/proc/${d}/cmdline`, 'utf8').match(/--type=([\w-]+)/) || [0, 'browser'])[1]);
    } catch { /* gone meanwhile */ }
  }
  let sum = 0;
  for (const [pid, t] of cpu) {
    for (let p = pid; p > 1; p = parent.get(p)) {
      if (p !== root) continue;
      sum += t;
      if (byType) byType[type.get(pid)] = (byType[type.get(pid)] || 0) + t;
      break;
    }
  }
  return sum;
}

const server = await serve(site);
const browser = await launch(engine);
// The process tree the engine draws in: a WebKit page has a browser of its own.
const pidOf = (page) => (engine === 'webkit' ? page.driverProcess.pid : browser.process().pid);
const results = new Map(modes.map((m) => [m.name, { turnMs: [], cpuMs: [], cpuPct: [], calls: [], tris: [], px: [],
                                                     idleCalls: [], idlePct: [], byType: {}, doneMs: [] }]));
const m0 = (mode) => results.get(mode.name);
try {
  for (let run = 0; run < runs; run++) {
    for (const mode of modes) {
      const page = await openTestPage(browser, server.url, { width, height, dpr, query: mode.query });
      const pid = pidOf(page);
      const r = await runLines(page, [...toBelt, 'press areaZentoDriver.rotateButtonOver', 'tick 15']);
      if (r.status) throw new Error(mode.name + ': ' + r.message);
      await countGlCalls(page);
      // The crank held: one turn and its frame every 33 ms, as the page's own loop would.
      const by0 = {}, cpu0 = treeCpu(pid, by0), t0 = Date.now();
      const f = await page.evaluate((n) => new Promise((done) => {
        const out = [];
        let next = performance.now();
        const step = () => {
          const calls = window.glCalls, t = performance.now();
          toybeltTest.line('tick 1');
          toybeltTest.deliver();
          out.push([performance.now() - t, window.glCalls - calls, toybeltStats.lastTriangles, toybeltStats.lastPixels]);
          if (out.length === n) { done(out); return; }
          next += 1000 / 30;
          setTimeout(step, Math.max(0, next - performance.now()));
        };
        step();
      }), frameCount);
      const by1 = {}, cpu = treeCpu(pid, by1) - cpu0, wall = (Date.now() - t0) / 1000;
      for (const k of Object.keys(by1)) (m0(mode).byType[k] ||= []).push((by1[k] - (by0[k] || 0)) / wall * 100);
      const m = results.get(mode.name);
      m.turnMs.push(median(f.map((x) => x[0])));
      m.calls.push(median(f.map((x) => x[1])));
      m.tris.push(median(f.map((x) => x[2])));
      m.px.push(median(f.map((x) => x[3])));
      m.cpuMs.push(cpu * 1000 / frameCount);
      m.cpuPct.push(cpu / wall * 100);
      // Each frame again until the GPU side has finished it (a one-pixel read
      // waits for everything before it): how long the frame's work takes,
      // however many threads the rasteriser spins.
      m.doneMs.push(median(await page.evaluate(() => {
        const gl = toybeltTest.gl();
        const ctx = gl ? null : document.getElementById('stage').getContext('2d');
        const px = new Uint8Array(4), out = [];
        const finish = () => (gl ? gl.readPixels(0, 0, 1, 1, gl.RGBA, gl.UNSIGNED_BYTE, px) : ctx.getImageData(0, 0, 1, 1));
        for (let i = 0; i < 60; i++) {
          finish();
          const t = performance.now();
          toybeltTest.line('tick 1');
          toybeltTest.deliver();
          finish();
          out.push(performance.now() - t);
        }
        return out;
      })));
      // Let go, then the belt left alone for two seconds of turns.
      const rel = await runLines(page, ['release areaZentoDriver.rotateButtonOver', 'settle']);
      if (rel.status) throw new Error(mode.name + ': ' + rel.message);
      const idle0 = treeCpu(pid), i0 = Date.now();
      const calls = await page.evaluate(() => new Promise((done) => {
        const c = window.glCalls;
        let n = 0;
        const step = () => {
          toybeltTest.line('tick 1');
          toybeltTest.deliver();
          if (++n === 60) done(window.glCalls - c); else setTimeout(step, 1000 / 30);
        };
        step();
      }));
      m.idleCalls.push(calls);
      m.idlePct.push((treeCpu(pid) - idle0) / ((Date.now() - i0) / 1000) * 100);
      await page.close();
    }
  }
} finally {
  await browser.close();
  await server.stop();
}
console.log(`${engine}, crank held, ${width}x${height}@${dpr}, ${frameCount} frames at 30 Hz, median of ${runs} (interleaved; one core = 100 %):`);
for (const [name, m] of results) {
  console.log(`  ${name}: ${median(m.cpuPct).toFixed(1)} % CPU (${m.cpuPct.map((x) => x.toFixed(1)).join(', ')}), ` +
              `${median(m.cpuMs).toFixed(2)} ms CPU a frame in all of the browser, ${median(m.turnMs).toFixed(2)} ms in the page's turn, ` +
              `${median(m.doneMs).toFixed(2)} ms to the frame finished (${m.doneMs.map((x) => x.toFixed(1)).join(', ')}); ` +
              `${median(m.calls)} WebGL calls, ${median(m.tris)} triangles, ${median(m.px)} pixels a frame; ` +
              Object.entries(m.byType).map(([k, v]) => `${k} ${median(v).toFixed(1)} %`).join(', '));
}
console.log('belt left alone, 60 turns:');
for (const [name, m] of results) {
  console.log(`  ${name}: ${median(m.idleCalls)} WebGL calls, ${median(m.idlePct).toFixed(1)} % CPU`);
}
