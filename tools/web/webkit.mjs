// WebKit (WebKitGTK's MiniBrowser) through its W3C WebDriver, given the few
// calls of a puppeteer browser and page that the tests, the replay and the
// benchmarks use, so that they drive every engine alike. Each page is a
// MiniBrowser window of its own, with its own driver: the driver takes one
// session at a time, and the pixel ratio is the window's scale, set when it
// starts.
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import net from 'node:net';
import { Builder } from 'selenium-webdriver';
import input from 'selenium-webdriver/lib/input.js';

const LIBDIRS = ['/usr/lib/x86_64-linux-gnu', '/usr/lib/aarch64-linux-gnu', '/usr/lib64', '/usr/lib'];

export function findWebKit() {
  const driver = process.env.TOYBELT_WEBKIT_DRIVER || '/usr/bin/WebKitWebDriver';
  let browser = process.env.TOYBELT_WEBKIT_BROWSER;
  for (const dir of LIBDIRS) {
    if (browser) break;
    for (const api of ['webkit2gtk-4.1', 'webkit2gtk-4.0', 'webkitgtk-6.0']) {
      if (fs.existsSync(`${dir}/${api}/MiniBrowser`)) { browser = `${dir}/${api}/MiniBrowser`; break; }
    }
  }
  if (!fs.existsSync(driver) || !browser) {
    throw new Error('no WebKitWebDriver and MiniBrowser (Debian package webkit2gtk-driver, or set ' +
                    'TOYBELT_WEBKIT_DRIVER and TOYBELT_WEBKIT_BROWSER)');
  }
  return { driver, browser };
}

function freePort() {
  return new Promise((resolve, reject) => {
    const s = net.createServer();
    s.once('error', reject);
    s.listen(0, '127.0.0.1', () => { const { port } = s.address(); s.close(() => resolve(port)); });
  });
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// Key names as puppeteer takes them, in WebDriver's key codes.
const KEYS = { Tab: '\uE004', Enter: '\uE007', Shift: '\uE008', Escape: '\uE00C', Space: ' ', ArrowLeft: '\uE012',
               ArrowUp: '\uE013', ArrowRight: '\uE014', ArrowDown: '\uE015' };

// The function's source, called with the arguments WebDriver hands the
// script; a promise it returns is awaited by the driver. Errors thrown by
// the page since the last call come back beside the result.
function script(fn) {
  const body = typeof fn === 'function' ? `(${fn})` : `(() => (${fn}))`;
  return `const errs = (window.__toyErrors || []).splice(0);
    return Promise.resolve(${body}.apply(null, arguments)).then((r) => [r === undefined ? null : r, errs]);`;
}

class WebKitPage {
  constructor(owner) {
    this.owner = owner;
    this.handlers = { pageerror: [], console: [] };
    this.session = null;
    this.dpr = null;
    this.viewport = { width: 1280, height: 720, deviceScaleFactor: 1 };
    const key = (down) => async (name) => {
      const code = KEYS[name] || name;
      const a = this.session.actions({ async: true });
      await (down ? a.keyDown(code) : a.keyUp(code)).perform();
    };
    this.keyboard = { down: key(true), up: key(false) };
  }

  on(type, fn) { (this.handlers[type] || (this.handlers[type] = [])).push(fn); return this; }

  async start(dpr) {
    const { driver, browser } = findWebKit();
    const port = await freePort();
    this.driverProcess = spawn(driver, [`--port=${port}`, '--host=local'], {
      stdio: ['ignore', 'ignore', process.env.TOYBELT_PAGE_LOG ? 'inherit' : 'ignore'],
      // The window's scale is the page's devicePixelRatio.
      env: { ...process.env, DISPLAY: this.owner.display, GDK_SCALE: String(dpr), GDK_DPI_SCALE: '1' },
    });
    for (let i = 0; ; i++) {
      const up = await new Promise((r) => {
        const c = net.connect(port, '127.0.0.1', () => { c.end(); r(true); });
        c.once('error', () => r(false));
      });
      if (up) break;
      if (i > 100) throw new Error('WebKitWebDriver did not start');
      await sleep(50);
    }
    this.session = await new Builder().usingServer(`http://127.0.0.1:${port}`).withCapabilities({
      browserName: 'MiniBrowser',
      'webkitgtk:browserOptions': { binary: browser, args: ['--automation', '--autoplay-policy=deny', ...this.owner.args] },
    }).build();
    this.dpr = dpr;
    this.chrome = null;
  }

  async setViewport({ width, height, deviceScaleFactor = 1 }) {
    this.viewport = { width, height, deviceScaleFactor };
    if (!this.session) await this.start(deviceScaleFactor);
    else if (deviceScaleFactor !== this.dpr) throw new Error('a WebKit page keeps the pixel ratio it started with');
    // The window holds the browser's own toolbar: the page's size is set by
    // what the window measures around it.
    const win = this.session.manage().window();
    if (!this.chrome) {
      await win.setRect({ width, height });
      const [iw, ih] = await this.evaluate(() => [innerWidth, innerHeight]);
      const r = await win.getRect();
      this.chrome = { w: r.width - iw, h: r.height - ih };
    }
    await win.setRect({ x: 0, y: 0, width: width + this.chrome.w, height: height + this.chrome.h });
  }

  async goto(url) {
    if (!this.session) await this.setViewport(this.viewport);
    await this.session.get(url);
    await this.session.executeScript(`if (!window.__toyErrors) {
      window.__toyErrors = [];
      addEventListener('error', (e) => __toyErrors.push(String(e.error || e.message)));
      addEventListener('unhandledrejection', (e) => __toyErrors.push(String(e.reason)));
    }`);
  }

  async reload() { return this.goto(await this.session.getCurrentUrl()); }

  async evaluate(fn, ...args) {
    const [r, errs] = await this.session.executeScript(script(fn), ...args);
    for (const e of errs) for (const h of this.handlers.pageerror) h(e);
    return r;
  }

  async waitForFunction(fn, { timeout = 30000, polling = 20 } = {}, ...args) {
    const until = Date.now() + timeout;
    for (;;) {
      const r = await this.evaluate(fn, ...args);
      if (r) return r;
      if (Date.now() > until) throw new Error(`waiting failed: ${timeout} ms exceeded`);
      await sleep(typeof polling === 'number' ? polling : 20);
    }
  }

  async screenshot({ path: file } = {}) {
    // The window shows a canvas's new pixels a refresh or two after they
    // were drawn; the driver would take the picture before.
    await this.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(() => setTimeout(r, 50)))));
    const png = Buffer.from(await this.session.takeScreenshot(), 'base64');
    if (file) fs.writeFileSync(file, png);
    return png;
  }

  // A pointer (mouse) down or up at CSS pixels of the page: WebKitGTK's
  // driver has no touch input, its touch actions come out as mouse events.
  async pointer(down, x, y) {
    const mouse = new input.Pointer('mouse', input.Pointer.Type.MOUSE);
    const at = { duration: 0, origin: input.Origin.VIEWPORT, x: Math.round(x), y: Math.round(y) };
    const a = this.session.actions({ async: true });
    a.insert(mouse, mouse.move(at), down ? mouse.press() : mouse.release());
    await a.perform();
  }

  async lift() { await this.session.actions().clear(); }

  async close() {
    if (this.session) await this.session.quit().catch(() => {});
    this.session = null;
    if (this.driverProcess) {
      const p = this.driverProcess;
      this.driverProcess = null;
      await new Promise((r) => { p.once('exit', r); p.kill('SIGTERM'); setTimeout(r, 2000); });
    }
    this.owner.pages.delete(this);
  }
}

export class WebKitBrowser {
  // `args`: more of MiniBrowser's switches for every page.
  constructor(display, args = []) {
    this.display = display;
    this.args = args;
    this.pages = new Set();
  }

  async newPage() {
    const p = new WebKitPage(this);
    this.pages.add(p);
    return p;
  }

  // Every page is a window of its own already; closing the context closes its pages.
  async createBrowserContext() {
    const mine = [];
    return {
      newPage: async () => { const p = await this.newPage(); mine.push(p); return p; },
      close: () => Promise.all(mine.map((p) => p.close())),
    };
  }

  async close() {
    await Promise.all([...this.pages].map((p) => p.close()));
  }
}
