// Headless Chromium and the site's server, for the browser tests, the web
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

export async function launch() {
  const args = ['--headless=new', '--disable-gpu', '--enable-unsafe-swiftshader', '--use-angle=swiftshader',
    '--disable-quic', '--no-first-run', '--disable-background-networking', '--disable-component-update',
    '--disable-sync', '--mute-audio', '--disable-features=Translate,MediaRouter',
    '--disable-background-timer-throttling', '--disable-renderer-backgrounding'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return puppeteer.launch({ executablePath: findChromium(), headless: true, args, pipe: true,
                            userDataDir: fs.mkdtempSync('/tmp/toybelt-chromium-') });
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
