// The browser engines and the site's server, for the browser tests, the web
// replay and the measurements. Loopback only; everything started here is
// stopped by close().
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';

const here = path.dirname(fileURLToPath(import.meta.url));

export function findChromium() {
  if (process.env.TOYBELT_CHROMIUM) return process.env.TOYBELT_CHROMIUM;
  for (const dir of (process.env.PATH || '').split(':')) {
    for (const name of ['chromium', 'chromium-browser', 'google-chrome', 'chrome']) {
      const p = path.join(dir, name);
      if (fs.existsSync(p)) return p;
    }
  }
  throw new Error('no chromium on PATH (Debian package chromium, or set TOYBELT_CHROMIUM)');
}

// Serves DIR on 127.0.0.1; resolves to {url, port, stop()}. Options: port
// (0: any free one; give the old one to start a stopped server again),
// cacheControl (the header for every file but the probe, as a host would
// send it) and missing (URL paths answered 404, e.g. ['/sounds/a.mp3']).
// A number in place of the options is the port.
export function serve(dir, options = {}) {
  const { port = 0, cacheControl, missing = [] } = typeof options === 'number' ? { port: options } : options;
  const argv = [path.join(here, 'serve.mjs'), dir, String(port)];
  if (cacheControl !== undefined) argv.push('--cache-control', cacheControl);
  for (const m of missing) argv.push('--missing', m);
  return new Promise((resolve, reject) => {
    const child = spawn(process.execPath, argv, { stdio: ['ignore', 'pipe', 'inherit'] });
    let buf = '';
    child.stdout.on('data', (d) => {
      buf += d;
      const m = buf.match(/serving (http:\S+)/);
      if (m) resolve({ url: m[1], port: Number(new URL(m[1]).port), stop: () => new Promise((r) => { child.once('exit', r); child.kill('SIGTERM'); }) });
    });
    child.once('exit', (code) => reject(new Error('server exited ' + code)));
  });
}

export const ENGINES = ['chromium', 'firefox', 'webkit'];

export function findFirefox() {
  if (process.env.TOYBELT_FIREFOX) return process.env.TOYBELT_FIREFOX;
  for (const dir of (process.env.PATH || '').split(':')) {
    for (const name of ['firefox-esr', 'firefox']) {
      const p = path.join(dir, name);
      if (fs.existsSync(p)) return p;
    }
  }
  throw new Error('no firefox on PATH (Debian package firefox-esr, or set TOYBELT_FIREFOX)');
}

// An X server of our own, for the engines that must run headed: Firefox
// has no WebGL headless here, and WebKitGTK's browser has no headless mode.
// Large enough for a tablet at twice its size.
function startXvfb() {
  return new Promise((resolve, reject) => {
    const child = spawn('Xvfb', ['-displayfd', '3', '-screen', '0', '3840x2400x24', '-nolisten', 'tcp', '-noreset'],
                        { stdio: ['ignore', 'ignore', 'ignore', 'pipe'] });
    let buf = '';
    child.stdio[3].on('data', (d) => {
      buf += d;
      if (buf.endsWith('\n')) {
        resolve({ display: ':' + buf.trim(),
                  stop: () => new Promise((r) => { child.once('exit', r); child.kill('SIGTERM'); }) });
      }
    });
    child.once('error', (e) => reject(new Error('cannot start Xvfb (Debian package xvfb): ' + e.message)));
    child.once('exit', (code) => reject(new Error('Xvfb exited ' + code)));
  });
}

// One browser of the engine, with the face of a puppeteer browser (newPage,
// createBrowserContext, close). `browser.toyEngine` says which engine it is
// and how it delivers a finger: Chromium and Firefox as touches, WebKit as
// a mouse pointer. `webgl: false` gives a browser without WebGL, as some
// policies, privacy settings and old devices leave it.
export async function launch(engine = 'chromium', { webgl = true } = {}) {
  if (engine === 'chromium') {
    const args = ['--headless=new', '--disable-gpu', '--enable-unsafe-swiftshader', '--use-angle=swiftshader',
      '--disable-quic', '--no-first-run', '--disable-background-networking', '--disable-component-update',
      '--disable-sync', '--mute-audio', '--disable-features=Translate,MediaRouter',
      '--disable-background-timer-throttling', '--disable-renderer-backgrounding'];
    if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
    if (!webgl) args.push('--disable-webgl', '--disable-3d-apis');
    const b = await puppeteer.launch({ executablePath: findChromium(), headless: true, args, pipe: true,
                                       userDataDir: fs.mkdtempSync('/tmp/toybelt-chromium-') });
    b.toyEngine = { name: engine, input: 'touch' };
    return b;
  }
  if (engine !== 'firefox' && engine !== 'webkit') throw new Error(`no engine ${engine} (${ENGINES.join(', ')})`);
  const x = await startXvfb();
  try {
    let b;
    if (engine === 'firefox') {
      b = await puppeteer.launch({
        browser: 'firefox', executablePath: findFirefox(), headless: false, protocol: 'webDriverBiDi',
        env: { ...process.env, DISPLAY: x.display }, userDataDir: fs.mkdtempSync('/tmp/toybelt-firefox-'),
        // Touch events as on a tablet.
        extraPrefsFirefox: { 'dom.w3c_touch_events.enabled': 1, 'webgl.disabled': !webgl,
                             'toolkit.telemetry.reportingpolicy.firstRun': false },
      });
    } else {
      const { WebKitBrowser } = await import('./webkit.mjs');
      b = new WebKitBrowser(x.display, webgl ? [] : ['--enable-webgl=false']);
    }
    b.toyEngine = { name: engine, input: engine === 'webkit' ? 'pointer' : 'touch' };
    const close = b.close.bind(b);
    b.close = async () => { try { await close(); } finally { await x.stop(); } };
    return b;
  } catch (e) {
    await x.stop();
    throw e;
  }
}

// A finger down, moved or up at CSS pixels of the page, as the engine's
// driver delivers real input.
export async function finger(page, what, x, y) {
  const engine = page.browser ? page.browser().toyEngine : page.owner.toyEngine;
  if (engine.name === 'webkit') {
    if (what === 'cancel') await page.lift();
    else if (what !== 'move') await page.pointer(what === 'down', x, y);
    return;
  }
  if (engine.name === 'firefox') {
    if (what === 'down') page.toyTouch = await page.touchscreen.touchStart(x, y);
    else if (what === 'move') await page.toyTouch.move(x, y);
    else if (page.toyTouch) {
      const t = page.toyTouch;
      page.toyTouch = null;
      await t.end();
    }
    return;
  }
  if (!page.toyCdp) page.toyCdp = await page.createCDPSession();
  const point = { x, y, id: 1, radiusX: 1, radiusY: 1, force: 1 };
  const type = { down: 'touchStart', move: 'touchMove', up: 'touchEnd', cancel: 'touchCancel' }[what];
  await page.toyCdp.send('Input.dispatchTouchEvent', { type, touchPoints: what === 'up' || what === 'cancel' ? [] : [point] });
}

// A page the size of a device, touch-enabled, with the site loaded and the
// toy's first frame drawn.
export async function openToy(browser, url, { width = 1280, height = 720, dpr = 1, query = '' } = {}) {
  const page = await browser.newPage();
  await page.setViewport({ width, height, deviceScaleFactor: dpr, hasTouch: true, isMobile: true, isLandscape: width > height });
  const errors = [];
  page.on('pageerror', (e) => errors.push(String(e)));
  if (process.env.TOYBELT_PAGE_LOG) page.on('console', (m) => console.error('page:', m.text()));
  await page.goto(url + (query ? '?' + query : ''), { waitUntil: 'load' });
  await page.waitForFunction(() => window.toybeltStats && window.toybeltStats.firstFrame !== null, { timeout: 30000 });
  page.toyErrors = errors;
  return page;
}
