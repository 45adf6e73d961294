// The site's server: it serves the folder and nothing outside it, and a bad
// or busy port ends it with one line that says why instead of a stack trace.
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const serveJs = path.join(path.dirname(fileURLToPath(import.meta.url)), 'serve.mjs');
const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'toybelt-serve-'));
fs.mkdirSync(path.join(dir, 'site'));
fs.writeFileSync(path.join(dir, 'site', 'index.html'), 'the page');
fs.writeFileSync(path.join(dir, 'site', 'probe.txt'), 'ok');
fs.writeFileSync(path.join(dir, 'site', 'lost.mp3'), 'a sound');
fs.writeFileSync(path.join(dir, 'secret.txt'), 'not for the web');
const site = path.join(dir, 'site');

let failed = 0;
const check = (ok, what) => { if (!ok) { failed++; console.error('FAIL: ' + what); } };

function start(port, ...flags) {
  const child = spawn(process.execPath, [serveJs, site, port, ...flags], { stdio: ['ignore', 'pipe', 'pipe'] });
  const out = { stdout: '', stderr: '' };
  child.stdout.on('data', (d) => { out.stdout += d; });
  child.stderr.on('data', (d) => { out.stderr += d; });
  out.exited = new Promise((r) => child.once('exit', (code) => r(code)));
  out.child = child;
  return out;
}

const listening = (s) => new Promise((resolve, reject) => {
  const t = setInterval(() => {
    const m = s.stdout.match(/serving (http:\S+)/);
    if (m) { clearInterval(t); resolve(m[1]); }
  }, 20);
  s.exited.then((code) => { clearInterval(t); reject(new Error('the server exited ' + code + ': ' + s.stderr)); });
});

// The first server, on any free port.
const first = start('0');
const url = await listening(first);
const port = new URL(url).port;
const page = await fetch(url);
check(page.status === 200 && (await page.text()) === 'the page', 'the page is served');
const outside = await fetch(url + '%2e%2e/secret.txt');
check(outside.status === 403 || outside.status === 404, 'a file beside the site is refused, got ' + outside.status);

const refused = [
  { port, code: 1, says: /port \d+ on 127\.0\.0\.1 is in use/ },
  { port: 'abc', code: 2, says: /port must be a number from 0 to 65535, not "abc"/ },
  { port: '99999', code: 2, says: /not "99999"/ },
  { port: '-1', code: 2, says: /not "-1"/ },
];
for (const r of refused) {
  const s = start(r.port);
  const code = await s.exited;
  check(code === r.code, `port ${r.port}: exit ${code}, expected ${r.code}`);
  check(r.says.test(s.stderr), `port ${r.port}: says ${JSON.stringify(s.stderr)}`);
  check(!/\n\s+at /.test(s.stderr), `port ${r.port}: a stack trace`);
}

// A host's cache header and a lost file, as the browser tests ask for them.
{
  const s = start('0', '--cache-control', 'max-age=600', '--missing', '/lost.mp3');
  const u = await listening(s);
  const pageRes = await fetch(u);
  check(pageRes.headers.get('cache-control') === 'max-age=600', 'the host\'s cache header: ' + pageRes.headers.get('cache-control'));
  check((await fetch(u + 'probe.txt')).headers.get('cache-control') === 'no-store', 'the probe is never cached');
  check((await fetch(u + 'lost.mp3')).status === 404, 'a file made missing answers 404');
  check((await fetch(url + 'lost.mp3')).status === 200, 'the same file is there without the flag');
  s.child.kill('SIGTERM');
  await s.exited;
}

first.child.kill('SIGTERM');
await first.exited;
fs.rmSync(dir, { recursive: true, force: true });
if (failed) process.exit(1);
console.log('serve: all checks passed');
