// The toy in a browser engine (headless Chromium unless told) against the
// built site, through the browser world: one browser, pages in parallel.
// Each check prints "ok NAME" or "FAILED NAME: why"; the last line is
// "N passed, N failed".
//   node browser-tests.mjs --site DIR --replay NATIVE_REPLAY --scenarios DIR --shots DIR --wavs DIR
//                          [--engine chromium|firefox|webkit] [--only REGEX]
import { execFile } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { promisify } from 'node:util';
import { launch, serve } from './browser.mjs';
import { crossEngine } from './engine-checks.mjs';
import { VISIT_VIEWPORT, visitChecks } from './visit-tests.mjs';
import { countGlCalls, openTestPage, rerunScenario, runLines, scenarioOptions, soundLines, touch } from './scenario-page.mjs';

const run = promisify(execFile);
const args = {};
for (let i = 2; i < process.argv.length; i += 2) args[process.argv[i].replace(/^--/, '')] = process.argv[i + 1];
const only = args.only ? new RegExp(args.only) : null;
const engine = args.engine || 'chromium';
const other = crossEngine(engine);

let passed = 0, failed = 0;
async function check(name, fn) {
  if (only && !only.test(name)) return;
  if (other && !other.checks.test(name)) return;
  // How long each check takes, for keeping the browser tests short.
  const t0 = Date.now();
  const took = () => ` (${((Date.now() - t0) / 1000).toFixed(1)} s)`;
  try {
    await fn();
    passed++;
    console.log('ok ' + name + took());
  } catch (e) {
    failed++;
    console.log('FAILED ' + name + took() + ': ' + (e && e.message ? e.message : e));
  }
}
function assert(cond, why) { if (!cond) throw new Error(why); }

// Sequences of the toy driven by a finger, reused by several checks.
const toBelt = ['wait 3000', 'tap playButton', 'settle'];
const pushLion = ['tap menuLeft.activeButton', 'tap areaMenuList.areaBuckle.menuItemLion', 'settle',
  'tap areaZentoDriver.bottleLeft.corvial.#0', 'tap areaZentoDriver.bottleLeft.corvial.#0', 'settle',
  'tap areaZentoDriver.bottleLeft.corvial.#0', 'settle'];

async function expectLines(page, lines) {
  const r = await runLines(page, lines);
  assert(r.status === 0, r.message);
  return r.trace;
}

// A pool that runs at most `n` jobs at once.
async function pool(jobs, n) {
  let next = 0;
  await Promise.all(Array.from({ length: n }, async () => {
    while (next < jobs.length) await jobs[next++]();
  }));
}

const server = await serve(args.site);
let browser = await launch(engine);
try {
  // Every scenario: the same sounds started and stopped, in the same order,
  // as the native runner's trace.
  const scenarios = fs.readdirSync(args.scenarios).filter((f) => f.endsWith('.scn') && (!other || other.scenarios.has(f))).sort();
  // A few pages, each taking the next scenario on a fresh toy.
  // Every third scenario plays on the 2D canvas painter (what a browser
  // without WebGL gets), so both painters give the same sounds. The pages
  // are a quarter of the stage's width: only the sounds are compared here,
  // and the engines spend most of a replay filling pixels (a replay's CPU in
  // the three engines fell by a fifth from half the width, a page of 320 CSS
  // pixels still takes every tap where the native runner lands it).
  const pages = { gl: [], '2d': [] };
  const kindOf = (n) => (n % 3 === 2 ? '2d' : 'gl');
  const openPage = (kind) =>
    openTestPage(browser, server.url, { width: 320, height: 180, own: true, query: kind === '2d' ? 'renderer=2d' : '' });
  const pageFor = async (kind) => pages[kind].pop() || openPage(kind);
  // Every page the replays can need at once is opened before the first starts: a
  // window opened takes the focus from the others, and a page that loses it lets go
  // of a key held there, as a player's would (a Firefox run once heard the crank let
  // go in the middle of a held Space).
  const atOnce = 3;
  for (const kind of ['gl', '2d']) {
    const wanted = Math.min(atOnce, scenarios.filter((f, n) => kindOf(n) === kind).length);
    pages[kind] = await Promise.all(Array.from({ length: wanted }, () => openPage(kind)));
  }
  await pool(scenarios.map((f, n) => () => check('replay ' + f + (kindOf(n) === '2d' ? ' (2D canvas)' : ''), async () => {
    const kind = kindOf(n);
    const file = path.join(args.scenarios, f);
    const text = fs.readFileSync(file, 'utf8');
    const o = scenarioOptions(text);
    const native = await run(args.replay, [...o.args, file], { maxBuffer: 64 << 20 }).then(
      (r) => ({ status: 0, out: r.stdout }), (e) => ({ status: e.code, out: e.stdout || '' }));
    const page = await pageFor(kind);
    const web = await rerunScenario(page, text, o);
    if (kind === '2d') assert(await page.evaluate(() => toybeltTest.keptIn()) === 'pixels', 'the 2D canvas page drew with WebGL');
    pages[kind].push(page);
    assert(web.status === native.status, `status ${web.status} (${web.message}), natively ${native.status}`);
    const want = soundLines(native.out.split('\n')), got = soundLines(web.trace);
    for (let i = 0; i < Math.max(want.length, got.length); i++) {
      assert(want[i] === got[i], `sound line ${i + 1}: "${got[i]}" in the page, "${want[i]}" natively`);
    }
  })), atOnce);
  for (const p of [...pages.gl, ...pages['2d']]) await p.close();

  // Decoded sounds are as long as their WAV files and line up with them
  // sample for sample: the encoder's padding is gone from both ends, so
  // loops close without a gap.
  await check('sounds decoded to their exact samples', async () => {
    const page = await openTestPage(browser, server.url);
    await page.waitForFunction(() => toybeltTest.decoded() >= 3, { timeout: 30000 });
    const decoded = await page.evaluate(() => toybeltTest.buffers());
    for (const [key, length, rate, frames] of decoded.slice(0, 3)) {
      assert(rate === 22050 ? length === frames : Math.abs(length - Math.round(frames * rate / 22050)) <= 1,
             `${key}: ${length} frames decoded, ${frames} in the file`);
      if (rate !== 22050) continue;
      const wav = fs.readFileSync(path.join(args.wavs, key + '.wav'));
      let p = 12;
      while (wav.toString('ascii', p, p + 4) !== 'data') p += 8 + wav.readUInt32LE(p + 4);
      const from = Math.min(2000, Math.floor(frames / 4)), n = Math.min(4000, frames - from - 300);
      const got = await page.evaluate((k, f, m) => toybeltTest.samples(k, f - 200, m + 400), key, from, n);
      // The offset that lines the decoded samples up with the file's.
      let best = 0, bestScore = -Infinity;
      for (let shift = -200; shift <= 200; shift++) {
        let sum = 0;
        for (let i = 0; i < n; i += 2) sum += (wav.readInt16LE(p + 8 + 2 * (from + i)) / 32768) * got[200 + shift + i];
        if (sum > bestScore) { bestScore = sum; best = shift; }
      }
      assert(best === 0, `${key} is ${best} samples off the file`);
    }
    await page.close();
  });

  // A phone held sideways and a tablet: the stage as large as fits, all of
  // it on screen, every control at least a fingertip (44 CSS px).
  const screens = [
    { name: 'phone 844x390@3', width: 844, height: 390, dpr: 3 },
    { name: 'tablet 1180x820@2', width: 1180, height: 820, dpr: 2 },
  ];
  // Screenshots of each engine side by side: chromium-phone-844x390-3-belt.png.
  const shotName = (name) => (other ? engine + '-' : '') + name.replace(/\W+/g, '-');
  const controls = ['playButton'];
  const beltControls = ['menuLeft.activeButton', 'menuRight.activeButton', 'areaZentoDriver.rotateButtonOver'];
  const bottleControls = ['areaZentoDriver.bottleLeft.corvial.#0'];
  for (const s of screens) {
    await check('screen ' + s.name, async () => {
      const page = await openTestPage(browser, server.url, s);
      const [left, top, w, h] = await page.evaluate(() => toybeltTest.rect());
      assert(left === 0 && top === 0 && w === s.width && h === s.height, 'the canvas does not fill the page');
      const stageScale = Math.min(s.width / 1280, s.height / 720);
      const sw = 1280 * stageScale, sh = 720 * stageScale;
      assert(Math.abs(sw - s.width) < 1 || Math.abs(sh - s.height) < 1, 'the stage fills neither side');
      const small = [];
      const measure = async (paths) => {
        for (const p of paths) {
          const b = await page.evaluate((q) => toybeltTest.bounds(q), p);
          assert(b, 'no clip ' + p);
          const [x, y, bw, bh] = b;
          assert(x >= -0.5 && y >= -0.5 && x + bw <= s.width + 0.5 && y + bh <= s.height + 0.5, p + ' is cut off');
          if (Math.min(bw, bh) < 44) small.push(`${p} ${bw.toFixed(0)}x${bh.toFixed(0)}`);
        }
      };
      await measure(controls);
      await expectLines(page, toBelt);
      await measure(beltControls);
      await page.screenshot({ path: path.join(args.shots, shotName(s.name) + '-belt.png') });
      await expectLines(page, pushLion.slice(0, 3));
      await measure(bottleControls);
      await expectLines(page, pushLion.slice(3));
      await page.screenshot({ path: path.join(args.shots, shotName(s.name) + '-bottle.png') });
      assert(!small.length, 'smaller than 44 CSS px: ' + small.join(', '));
      assert(!page.toyErrors.length, page.toyErrors.join('; '));
      await page.close();
    });
  }

  // Drawing only what changed: after each step, the kept picture is read,
  // the same state is drawn whole, and the two must match pixel for pixel,
  // on a letterbox with whole and with fractional bars and at a high
  // pixel ratio. Several single frames in a row build on each other.
  const drawSteps = [
    ['splash', ['wait 1000', 'wait 1000', 'wait 1000']],
    ['splash tapped', ['tap playButton']],
    ['belt entered', ['settle']],
    ['menu open', ['tap menuLeft.activeButton']],
    ['bottle picked', ['tap areaMenuList.areaBuckle.menuItemLion', 'settle']],
    ['bottle pushed', pushLion.slice(3)],
    ['crank held', ['press areaZentoDriver.rotateButtonOver', 'tick 4']],
    ['crank turning', ['tick 1', 'tick 1', 'tick 1', 'tick 1', 'tick 1', 'tick 1']],
    ['crank let go', ['release areaZentoDriver.rotateButtonOver', 'tick 2', 'tick 1', 'settle']],
  ];
  // Runs in the page: the kept picture against the same state drawn whole,
  // and what the screen shows against the kept picture.
  const compareWithWhole = () => {
    const [, , , , w, h] = toybeltTest.rect();
    const differences = (a, b) => {
      let n = 0, max = 0, first = null;
      // Whole pixels compared a word at a time first: the frames are alike
      // almost everywhere, and the engines' own pixel loops are slow.
      const whole = a.length === b.length && a.byteOffset % 4 === 0 && b.byteOffset % 4 === 0;
      const wa = whole ? new Uint32Array(a.buffer, a.byteOffset, a.length >> 2) : null;
      const wb = whole ? new Uint32Array(b.buffer, b.byteOffset, b.length >> 2) : null;
      for (let i = 0; i < a.length; i += 4) {
        if (whole && wa[i >> 2] === wb[i >> 2]) continue;
        const d = Math.max(Math.abs(a[i] - b[i]), Math.abs(a[i + 1] - b[i + 1]), Math.abs(a[i + 2] - b[i + 2]));
        if (!d) continue;
        n++;
        max = Math.max(max, d);
        if (!first) first = [(i / 4) % w, h - 1 - Math.floor(i / 4 / w)];
      }
      return { n, max, first };
    };
    const drawn = toybeltTest.readFrame();
    const { lastPixels, lastBoxes } = toybeltStats;
    toybeltTest.present(true);
    const whole = toybeltTest.readFrame();
    return { ...differences(drawn, whole), shown: differences(toybeltTest.readCanvas(), whole),
             partial: lastPixels < w * h / 2, boxes: lastBoxes };
  };
  const drawScreens = [
    { name: '1280x720, kept by the canvas', width: 1280, height: 720, dpr: 1, query: 'keep-in-canvas=1', kept: 'canvas' },
    { name: '1000x600, kept by the canvas', width: 1000, height: 600, dpr: 1, query: 'keep-in-canvas=1', kept: 'canvas' },
    { name: '1000x600, kept in a texture', width: 1000, height: 600, dpr: 1, query: 'keep-in-canvas=0', kept: 'texture' },
    // Resized half-way: the kept picture takes the new size and pieces keep matching.
    { name: '1000x600 then 900x700, kept in a texture', width: 1000, height: 600, dpr: 1, query: 'keep-in-canvas=0',
      kept: 'texture', resize: { after: 'bottle picked', width: 900, height: 700 } },
    { name: '844x390@3, kept in a texture', width: 844, height: 390, dpr: 3, query: 'keep-in-canvas=0', kept: 'texture' },
    // Without WebGL: the rasteriser's kept pixels, copied box by box into a 2D canvas.
    { name: '844x390@3, the 2D canvas', width: 844, height: 390, dpr: 3, query: 'renderer=2d', kept: 'pixels' },
    { name: '1000x600 then 900x700, the 2D canvas', width: 1000, height: 600, dpr: 1, query: 'renderer=2d',
      kept: 'pixels', resize: { after: 'bottle picked', width: 900, height: 700 } },
  ];
  for (const s of drawScreens) {
    await check('damaged frames match whole ones ' + s.name, async () => {
      const page = await openTestPage(browser, server.url, s);
      const kept = await page.evaluate(() => toybeltTest.keptIn());
      assert(kept === s.kept, 'the picture is kept in ' + kept);
      let partial = 0;
      for (const [step, lines] of drawSteps) {
        await expectLines(page, lines);
        const r = await page.evaluate(compareWithWhole);
        assert(r.n === 0, `${step}: ${r.n} pixels differ from the whole frame by up to ${r.max}, the first at ` +
                          `${r.first} (drawn again: ${JSON.stringify(r.boxes)})`);
        assert(r.shown.n === 0, `${step}: the screen differs from the kept picture in ${r.shown.n} pixels, the first at ${r.shown.first}`);
        if (r.partial) partial++;
        if (s.resize && s.resize.after === step) {
          await page.setViewport({ width: s.resize.width, height: s.resize.height, deviceScaleFactor: s.dpr, hasTouch: true,
                                   isMobile: true, isLandscape: true });
          await page.waitForFunction((w) => toybeltTest.rect()[4] === w, {}, s.resize.width);
        }
      }
      // Otherwise the comparison above proves nothing about the pieces.
      assert(partial >= 4, `only ${partial} of the steps ended on a frame drawn in part`);
      assert(!page.toyErrors.length, page.toyErrors.join('; '));
      await page.close();
    });
  }

  // With the crank held a frame hands WebGL fewer triangles and clears and
  // draws far fewer pixels than a whole frame; a frame where nothing changed
  // makes no WebGL call at all, nor does the belt left alone.
  await check('damaged frames draw less, unchanged ones nothing', async () => {
    const frames = async (query) => {
      const page = await openTestPage(browser, server.url, { query });
      await expectLines(page, [...toBelt, ...pushLion, 'press areaZentoDriver.rotateButtonOver', 'tick 10']);
      await countGlCalls(page);
      const r = await page.evaluate(() => {
        const out = { triangles: 0, pixels: 0, frames: 0 };
        for (let i = 0; i < 10; i++) {
          const n = toybeltStats.frames;
          toybeltTest.line('tick 1');
          toybeltTest.deliver();
          out.frames += toybeltStats.frames - n;
          out.triangles += toybeltStats.lastTriangles;
          out.pixels += toybeltStats.lastPixels;
        }
        // Drawn again with nothing changed.
        const calls = window.glCalls, n = toybeltStats.frames;
        toybeltTest.present(false);
        toybeltTest.present(false);
        out.unchanged = [window.glCalls - calls, toybeltStats.frames - n];
        return out;
      });
      await expectLines(page, ['release areaZentoDriver.rotateButtonOver', 'settle']);
      r.keptIn = await page.evaluate(() => toybeltTest.keptIn());
      r.idle = await page.evaluate(() => {
        const calls = window.glCalls;
        for (let i = 0; i < 60; i++) { toybeltTest.line('tick 1'); toybeltTest.deliver(); }
        return window.glCalls - calls;
      });
      await page.close();
      return r;
    };
    const kept = await frames(''), whole = await frames('full-redraw');
    // WebGL drawn on the CPU (SwiftShader here) keeps the picture in the canvas.
    assert(kept.keptIn === 'canvas' && whole.keptIn === 'nowhere', `kept in ${kept.keptIn} and ${whole.keptIn}`);
    assert(kept.frames === 10 && whole.frames === 10, `frames drawn: ${kept.frames} and ${whole.frames} of 10`);
    assert(kept.pixels * 2 < whole.pixels, `${kept.pixels} pixels drawn again, ${whole.pixels} whole`);
    assert(kept.triangles < whole.triangles, `${kept.triangles} triangles, ${whole.triangles} whole`);
    assert(kept.unchanged[0] === 0 && kept.unchanged[1] === 0,
           `an unchanged frame made ${kept.unchanged[0]} WebGL calls and was shown ${kept.unchanged[1]} times`);
    assert(kept.idle === 0, `the belt left alone made ${kept.idle} WebGL calls`);
  });

  // The 2D canvas painter shows what WebGL shows: the same steps on both,
  // frame against frame. The two rasterise edges a little differently
  // (measured at 1000x600: up to 0.21 % of the pixels differ by more than 8
  // of 255, 0.0023 % by more than 32, along shape edges). With
  // the crank held it copies a small part of the stage a frame, and nothing
  // when nothing changed.
  await check('the 2D canvas shows the WebGL picture', async () => {
    const s = { width: 1000, height: 600, dpr: 1, own: true };
    const gl = await openTestPage(browser, server.url, s);
    // The kept picture as bytes; base64 crosses to the test far faster than an array.
    const frameOf = (page) => page.evaluate(() => {
      const f = toybeltTest.readFrame();
      let bin = '';
      for (let i = 0; i < f.length; i += 0x8000) bin += String.fromCharCode.apply(null, f.subarray(i, i + 0x8000));
      return btoa(bin);
    }).then((b) => Buffer.from(b, 'base64'));
    const px = await openTestPage(browser, server.url, { ...s, query: 'renderer=2d' });
    const steps = [['splash', ['wait 3000']], ['belt', toBelt.slice(1)], ['menu open', pushLion.slice(0, 1)],
      ['bottle pushed', pushLion.slice(1)], ['crank held', ['press areaZentoDriver.rotateButtonOver', 'tick 8']]];
    for (const [step, lines] of steps) {
      await expectLines(gl, lines);
      await expectLines(px, lines);
      const [a, b] = await Promise.all([frameOf(gl), frameOf(px)]);
      assert(a.length === b.length, `${step}: frames of ${a.length / 4} and ${b.length / 4} pixels`);
      let over8 = 0, over32 = 0;
      for (let i = 0; i < a.length; i += 4) {
        const d = Math.max(Math.abs(a[i] - b[i]), Math.abs(a[i + 1] - b[i + 1]), Math.abs(a[i + 2] - b[i + 2]));
        if (d > 8) over8++;
        if (d > 32) over32++;
      }
      const n = a.length / 4;
      assert(over8 < n * 0.005 && over32 < n * 0.0002,
             `${step}: ${over8} pixels differ from WebGL's by more than 8, ${over32} by more than 32, of ${n}`);
    }
    const r = await px.evaluate(() => {
      const [, , , , w, h] = toybeltTest.rect();
      const out = { pixels: 0, frames: toybeltStats.frames };
      for (let i = 0; i < 10; i++) {
        toybeltTest.line('tick 1');
        toybeltTest.deliver();
        out.pixels += toybeltStats.lastPixels;
      }
      out.frames = toybeltStats.frames - out.frames;
      // Boxes of a frame may overlap: the screen is still the kept picture.
      const shown = toybeltTest.readCanvas(), kept = toybeltTest.readFrame();
      out.wrong = 0;
      for (let i = 0; i < kept.length; i++) if (shown[i] !== kept[i]) out.wrong++;
      const n = toybeltStats.frames;
      toybeltTest.present(false);
      out.unchanged = toybeltStats.frames - n;
      out.whole = w * h * 10;
      return out;
    });
    assert(r.frames === 10, `${r.frames} of 10 crank frames drawn`);
    assert(r.pixels * 4 < r.whole, `the crank frames copied ${r.pixels} pixels, ${r.whole} whole`);
    assert(r.unchanged === 0, 'a frame where nothing changed was shown');
    assert(r.wrong === 0, `the screen differs from the kept picture in ${r.wrong} bytes`);
    assert(!gl.toyErrors.length && !px.toyErrors.length, [...gl.toyErrors, ...px.toyErrors].join('; '));
    await gl.close();
    await px.close();
  });

  // A browser without WebGL gets the 2D canvas by itself, not the message
  // that it cannot draw, and plays: a bottle goes in and is named.
  await check('without WebGL the 2D canvas plays', async () => {
    const bare = await launch(engine, { webgl: false });
    try {
      const page = await openTestPage(bare, server.url, { width: 844, height: 390, dpr: 3 });
      const [kept, message] = await page.evaluate(() => [toybeltTest.keptIn(), document.getElementById('failed').textContent]);
      assert(kept === 'pixels' && message === '', `drawn in ${kept}; "${message}"`);
      const trace = await expectLines(page, [...toBelt, ...pushLion, 'expect state itemLeft.name lion']);
      assert(soundLines(trace).includes('play lionNameSound'), 'the bottle was not named');
      const wrong = await page.evaluate(() => {
        const shown = toybeltTest.readCanvas(), kept = toybeltTest.readFrame();
        let n = 0;
        for (let i = 0; i < kept.length; i++) if (shown[i] !== kept[i]) n++;
        return n;
      });
      assert(wrong === 0, `the screen differs from the kept picture in ${wrong} bytes`);
      await page.screenshot({ path: path.join(args.shots, (other ? engine + '-' : '') + 'no-webgl-844x390-3.png') });
      assert(!page.toyErrors.length, page.toyErrors.join('; '));
      await page.close();
    } finally {
      await bare.close();
    }
  });

  // show-damage tints on screen exactly the rectangles drawn again, and
  // leaves the kept picture untinted.
  await check('show-damage tints what was drawn again', async () => {
    const page = await openTestPage(browser, server.url, { width: 1000, height: 600, query: 'show-damage' });
    await expectLines(page, [...toBelt, ...pushLion, 'press areaZentoDriver.rotateButtonOver', 'tick 10']);
    const r = await page.evaluate(() => {
      toybeltTest.line('tick 1');
      toybeltTest.deliver();
      const shown = toybeltTest.readCanvas(), kept = toybeltTest.readFrame();
      const [, , , , w, h] = toybeltTest.rect();
      const boxes = toybeltStats.lastBoxes;
      let inside = 0, outside = 0, tinted = 0;
      for (let y = 0; y < h; y++) {
        for (let x = 0; x < w; x++) {
          const i = ((h - 1 - y) * w + x) * 4;
          const differs = shown[i] !== kept[i] || shown[i + 1] !== kept[i + 1] || shown[i + 2] !== kept[i + 2];
          const inBox = boxes.some(([bx, by, bw, bh]) => x >= bx && x < bx + bw && y >= by && y < by + bh);
          if (inBox) { inside++; if (differs) tinted++; } else if (differs) outside++;
        }
      }
      return { inside, outside, tinted, boxes: boxes.length };
    });
    assert(r.boxes > 0 && r.inside > 0, 'nothing was drawn again');
    assert(r.outside === 0, `${r.outside} pixels outside the rectangles changed on screen`);
    assert(r.tinted * 10 > r.inside * 9, `only ${r.tinted} of ${r.inside} pixels drawn again are tinted`);
    await page.close();
  });

  // What a screen reader finds: a named canvas that takes the keyboard, each
  // caption and the focused control in polite live regions; and the
  // system's wish for less motion reaches the toy, as it changes.
  await check('screen readers, keys and less motion', async () => {
    const page = await openTestPage(browser, server.url);
    const page0 = await page.evaluate(() => {
      const c = document.getElementById('stage');
      return { lang: document.documentElement.lang, title: document.title, name: c.getAttribute('aria-label'),
        keys: document.activeElement === c, live: [...document.querySelectorAll('[aria-live=polite]')].map((e) => e.id) };
    });
    assert(page0.lang === 'en' && page0.title === 'Toybelt', 'language or title missing');
    assert(page0.name && page0.keys, 'the canvas has no name or does not take the keys');
    assert(page0.live.includes('said') && page0.live.includes('focused'), 'live regions missing: ' + page0.live);
    await expectLines(page, ['expect motion full']);
    // The change event comes with the page's next rendering.
    const rendered = () => page.evaluate(() => new Promise((res) => requestAnimationFrame(() => requestAnimationFrame(res))));
    await page.emulateMediaFeatures([{ name: 'prefers-reduced-motion', value: 'reduce' }]);
    await rendered();
    await expectLines(page, ['expect motion reduced', ...toBelt, 'key Tab', 'key Tab', 'key Tab', 'key Tab', 'key Tab', 'expect focus menuLeft.activeButton',
      'key Enter', 'key Tab', 'key Right', 'key Right', 'key Right', 'key Right', 'key Right', 'key Right',
      'expect focus areaMenuList.areaBuckle.menuItemLion', 'key Enter', 'key Tab', 'key Left',
      'expect focus areaZentoDriver.bottleLeft.corvial.#0.baseBottle', 'key Enter', 'key Enter', 'settle', 'key Enter', 'settle',
      'expect state itemLeft.name lion']);
    const [said, focused] = await page.evaluate(() => ['said', 'focused'].map((id) => document.getElementById(id).textContent));
    assert(/Lion!/.test(said), 'the caption was not mirrored: ' + JSON.stringify(said));
    assert(focused === 'left bottle, lion', 'the focused control was not named: ' + JSON.stringify(focused));
    await page.emulateMediaFeatures([{ name: 'prefers-reduced-motion', value: 'no-preference' }]);
    await rendered();
    await expectLines(page, ['expect motion full']);
    await page.close();
  });

  // Holding the crank for 2 s: no context menu, nothing selected, and the
  // wheels turn (the crank's loop plays and the belt goes on turning).
  await check('long press on the crank', async () => {
    const page = await openTestPage(browser, server.url, { width: 844, height: 390, dpr: 3 });
    await page.evaluate(() => {
      window.menus = 0;
      document.addEventListener('contextmenu', (e) => { if (!e.defaultPrevented) window.menus++; });
    });
    await expectLines(page, [...toBelt, ...pushLion]);
    const r = await runLines(page, ['press areaZentoDriver.rotateButtonOver'], {
      onTouches: async (t) => {
        await touch(page, t);
        await new Promise((res) => setTimeout(res, 2000));  // a real two seconds under the finger
      },
    });
    assert(r.status === 0, r.message);
    const held = await runLines(page, ['wait 2000', 'expect playing zentoriverVortexCrankLoopSound']);
    assert(held.status === 0, held.message);
    const [menus, selected] = await page.evaluate(() => [window.menus, String(window.getSelection())]);
    assert(menus === 0, menus + ' context menu(s) would have opened');
    assert(selected === '', 'text selected: ' + selected);
    const rel = await runLines(page, ['release areaZentoDriver.rotateButtonOver', 'settle']);
    assert(rel.status === 0, rel.message);
    assert(soundLines(rel.trace).some((l) => l.startsWith('play zentoriverVortexCrankEndSound')), 'the crank did not end its turn');
    await page.close();
  });

  // One visit, then the server goes away: the toy, loaded again in the same
  // window, still starts from the offline copy, a bottle goes in and is
  // named; the probe is never answered.
  const offlineAfterOneVisit = () => check('offline after one visit', async () => {
    const ownServer = await serve(args.site);
    const first = await browser.newPage();
    await first.setViewport(VISIT_VIEWPORT);
    await first.goto(ownServer.url, { waitUntil: 'load' });
    // Ready once the worker has kept every file.
    await first.waitForFunction(() => window.toybeltStats && toybeltStats.offlineReady !== null, { timeout: 60000, polling: 100 });
    await ownServer.stop();
    const page = await openTestPage(browser, ownServer.url, { width: VISIT_VIEWPORT.width, height: VISIT_VIEWPORT.height, sw: true, page: first });
    const trace = await expectLines(page, [...toBelt, ...pushLion, 'expect state itemLeft.name lion']);
    assert(soundLines(trace).includes('play lionNameSound'), 'the bottle was not named');
    const probe = await page.evaluate(() => fetch('probe.txt?t=' + Date.now(), { cache: 'no-store' })
      .then(() => 'answered', () => 'failed'));
    assert(probe === 'failed', 'the probe was answered with the server stopped');
    await page.close();
  });
  // Visits, each on a server of its own, side by side.
  await Promise.all([offlineAfterOneVisit, ...visitChecks(browser, args.site, { check, assert })].map((f) => f()));
} finally {
  await browser.close();
  await server.stop();
}
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
