// Runs a scenario in the page under test: each line goes to the toy's own
// scenario runner in the page, on the page's stepped clock, and every press
// or release it asks for is dispatched as a real touch at that point.
export async function runScenarioInPage(browser, siteUrl, text, { soundMs = null, labels = false } = {}) {
  const page = await browser.newPage();
  await page.setViewport({ width: 1280, height: 720, deviceScaleFactor: 1, hasTouch: true, isMobile: true, isLandscape: true });
  const errors = [];
  page.on('pageerror', (e) => errors.push(String(e)));
  let query = 'test&nosw';
  if (soundMs !== null) query += '&sound-ms=' + soundMs;
  if (labels) query += '&labels';
  await page.goto(siteUrl + '?' + query, { waitUntil: 'load' });
  await page.waitForFunction(() => window.toybeltTest && window.toybeltStats.firstFrame !== null, { timeout: 30000 });
  const cdp = await page.createCDPSession();
  const trace = [];
  let status = 0, message = '';
  const lines = text.replace(/^\uFEFF/, '').split('\n');
  for (let n = 0; n < lines.length; n++) {
    const r = await page.evaluate((l) => toybeltTest.line(l), lines[n]);
    if (r.touches.length) {
      const [left, top, cssW, , devW] = await page.evaluate(() => toybeltTest.rect());
      const k = cssW / devW;
      const before = await page.evaluate(() => toybeltStats.pointerEvents || 0);
      for (const [down, dx, dy] of r.touches) {
        const x = left + dx * k, y = top + dy * k;
        await cdp.send('Input.dispatchTouchEvent', down
          ? { type: 'touchStart', touchPoints: [{ x, y, id: 1, radiusX: 1, radiusY: 1, force: 1 }] }
          : { type: 'touchEnd', touchPoints: [] });
      }
      await page.waitForFunction((want) => (toybeltStats.pointerEvents || 0) >= want, { timeout: 10000 },
                                 before + r.touches.length);
      await page.evaluate(() => toybeltTest.turn());
    }
    trace.push(...await page.evaluate(() => toybeltTest.trace.splice(0)));
    if (r.status !== 0) {
      status = r.status;
      message = 'line ' + (n + 1) + ': ' + r.message;
      break;
    }
  }
  await page.close();
  if (errors.length) throw new Error('page errors: ' + errors.join('; '));
  return { status, message, trace };
}

// The options a scenario names on its first line ("# options: --sound-ms 100").
export function scenarioOptions(text) {
  const m = text.split('\n')[0].match(/^#\s*options:\s*(.*)$/);
  const words = m ? m[1].trim().split(/\s+/) : [];
  const o = { soundMs: null, labels: false, args: words.filter(Boolean) };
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
