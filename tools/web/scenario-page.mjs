// Runs scenario lines in the page under test: each line goes to the toy's
// own scenario runner in the page, on the page's stepped clock, and every
// press or release it asks for is dispatched as real input at that point
// (a touch, or the mouse pointer where the engine's driver has no touch).
import { finger } from './browser.mjs';

export async function openTestPage(browser, siteUrl, { width = 1280, height = 720, dpr = 1, soundMs = null,
                                                        labels = false, sw = false, own = false, query: extra = '',
                                                        page: again = null } = {}) {
  // A window of its own takes touches while other pages run beside it;
  // `page` loads the toy again in a page already open (as a reload does).
  const page = again || (own ? await (await browser.createBrowserContext()).newPage() : await browser.newPage());
  await page.setViewport({ width, height, deviceScaleFactor: dpr, hasTouch: true, isMobile: true, isLandscape: width > height });
  if (!page.toyErrors) {
    page.on('pageerror', (e) => page.toyErrors.push(String(e)));
    if (process.env.TOYBELT_PAGE_LOG) page.on('console', (m) => console.error('page:', m.text()));
  }
  page.toyErrors = [];
  let query = 'test' + (sw ? '' : '&nosw');
  if (soundMs !== null) query += '&sound-ms=' + soundMs;
  if (labels) query += '&labels';
  if (extra) query += '&' + extra;
  await page.goto(siteUrl + '?' + query, { waitUntil: 'load' });
  await page.waitForFunction(() => window.toybeltTest && window.toybeltStats.firstFrame !== null,
                             { timeout: 30000, polling: 20 });
  return page;
}

// From now on window.glCalls counts the page's WebGL calls: those named, or
// every one (none on the 2D canvas painter).
export async function countGlCalls(page, names = null) {
  await page.evaluate((only) => {
    const gl = toybeltTest.gl();
    window.glCalls = 0;
    if (!gl) return;
    const all = Object.getOwnPropertyNames(Object.getPrototypeOf(gl))
      .filter((name) => typeof gl[name] === 'function' && name !== 'constructor');
    for (const name of only || all) {
      const f = gl[name].bind(gl);
      gl[name] = (...a) => { window.glCalls++; return f(...a); };
    }
  }, names);
}

// Dispatches [down, x, y] touches (device pixels of the canvas) and
// ["key", down, KEY, shift] keys as real input and waits until the page has
// taken them.
export async function touch(page, touches) {
  const [left, top, cssW, , devW] = await page.evaluate(() => toybeltTest.rect());
  const k = cssW / devW;
  const taken = () => (toybeltStats.pointerEvents || 0) + (toybeltStats.keyEvents || 0);
  const before = await page.evaluate(taken);
  for (const t of touches) {
    if (t[0] === 'key') {
      const [, down, key, shift] = t;
      if (shift) await page.keyboard.down('Shift');
      // ' ' rather than "Space": puppeteer over BiDi (Firefox) knows only the former.
      const k = key === 'Space' ? ' ' : key;
      await (down ? page.keyboard.down(k) : page.keyboard.up(k));
      if (shift) await page.keyboard.up('Shift');
      continue;
    }
    const [down, dx, dy] = t;
    const x = left + dx * k, y = top + dy * k;
    if (down) {
      await finger(page, 'down', x, y);
      page.toyFingerDown = true;
    } else {
      page.toyFingerDown = false;
      // The finger goes to where it lifts, then lifts.
      await finger(page, 'move', x, y);
      await finger(page, 'up', x, y);
    }
  }
  await page.waitForFunction((want) => (toybeltStats.pointerEvents || 0) + (toybeltStats.keyEvents || 0) >= want,
                             { timeout: 10000, polling: 5 }, before + touches.length);
}

// Runs lines; stops at the first that fails. `onTouches(touches)` may take
// over the dispatch (a long press holds between press and release).
export async function runLines(page, lines, { onTouches = null } = {}) {
  const trace = [];
  for (let n = 0; n < lines.length;) {
    // Lines that ask for no input run in the page a batch at a time, each
    // delivered and its frame shown as one by one; a batch stops at a line
    // with touches (they go in as real input first), at a failure, or after
    // a quarter of a second, so the page's own tasks get their turn.
    const b = await page.evaluate((from) => {
      const out = { trace: [], next: from.length, status: 0, message: '', touches: [] };
      const t0 = performance.now();
      for (let i = 0; i < from.length; i++) {
        const r = toybeltTest.line(from[i]);
        if (r.touches.length) return { ...out, next: i, status: r.status, message: r.message, touches: r.touches };
        toybeltTest.deliver();
        out.trace.push(...toybeltTest.trace.splice(0));
        if (r.status !== 0 || performance.now() - t0 > 250) return { ...out, next: i + 1, status: r.status, message: r.message };
      }
      return out;
    }, lines.slice(n));
    trace.push(...b.trace);
    let at = n + b.next;  // the line the batch stopped on, or after
    if (b.touches.length) {
      if (onTouches) await onTouches(b.touches);
      else await touch(page, b.touches);
      // Hands the touches to the toy and shows the frame the line left.
      await page.evaluate(() => toybeltTest.deliver());
      trace.push(...await page.evaluate(() => toybeltTest.trace.splice(0)));
      at++;
    }
    if (b.status !== 0) return { status: b.status, message: 'line ' + at + ': ' + b.message, trace };
    n = at;
  }
  return { status: 0, message: '', trace };
}

export async function runScenarioInPage(browser, siteUrl, text, { soundMs = null, labels = false } = {}) {
  const page = await openTestPage(browser, siteUrl, { soundMs, labels });
  const r = await runLines(page, text.replace(/^\uFEFF/, '').split('\n'));
  const errors = page.toyErrors;
  await page.close();
  if (errors.length) throw new Error('page errors: ' + errors.join('; '));
  return r;
}

// The same in a page already open, on a fresh toy.
export async function rerunScenario(page, text, { soundMs = null, labels = false } = {}) {
  // A scenario may end with the finger still down: lift it first.
  if (page.toyFingerDown) {
    await finger(page, 'cancel');
    page.toyFingerDown = false;
  }
  await page.evaluate((ms, l) => toybeltTest.restart(ms, l), soundMs, labels);
  const r = await runLines(page, text.replace(/^\uFEFF/, '').split('\n'));
  if (page.toyErrors.length) throw new Error('page errors: ' + page.toyErrors.join('; '));
  return r;
}

// The options a scenario names on its first line ("# options: --sound-ms 100").
export function scenarioOptions(text) {
  const m = text.split('\n')[0].match(/^#\s*options:\s*(.*)$/);
  const words = m ? m[1].trim().split(/\s+/).filter(Boolean) : [];
  const o = { soundMs: null, labels: false, args: words };
  for (let i = 0; i < words.length; i++) {
    if (words[i] === '--sound-ms') o.soundMs = parseInt(words[++i], 10);
    else if (words[i] === '--labels') o.labels = true;
  }
  return o;
}

// The lines whose order the browser must keep: sounds started and stopped.
export function soundLines(trace) {
  return trace.map((l) => l.replace(/^\s*\d+ /, '')).filter((l) => /^(play|stop|stopall)\b/.test(l));
}
