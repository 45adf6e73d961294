// What the site's server takes before it fails a visitor: N half-open
// connections with its descriptor limit just above N, then one real request;
// 300 downloads dropped half way, then its open descriptors; and plain
// throughput, 2000 requests for a sound over 20 connections.
//   node bench-serve.mjs [--connections N] [--server FILE]
// --server: another serve.mjs to measure beside this one (an older one, say).
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import net from 'node:net';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const args = {};
for (let i = 2; i < process.argv.length; i += 2) args[process.argv[i].replace(/^--/, '')] = process.argv[i + 1];
const serveJs = path.resolve(args.server || path.join(path.dirname(fileURLToPath(import.meta.url)), 'serve.mjs'));
const ownLimit = Number((fs.readFileSync('/proc/self/limits', 'utf8').match(/^Max open files\s+(\d+)/m) || [])[1] || 1024);
const n = Math.min(Number(args.connections || 9990), ownLimit - 200);

const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'toybelt-bench-serve-'));
fs.writeFileSync(path.join(dir, 'index.html'), 'the page');
fs.writeFileSync(path.join(dir, 'big.mp3'), Buffer.alloc(8 << 20, 7));
fs.writeFileSync(path.join(dir, 'a.mp3'), Buffer.alloc(6000, 3));

const child = spawn('sh', ['-c', `ulimit -n ${n + 10} && exec "$@"`, 'sh', process.execPath, serveJs, dir, '0'],
                    { stdio: ['ignore', 'pipe', 'ignore'] });
const port = await new Promise((resolve, reject) => {
  let out = '';
  child.stdout.on('data', (d) => { out += d; const m = out.match(/127\.0\.0\.1:(\d+)/); if (m) resolve(Number(m[1])); });
  child.once('exit', (code) => reject(new Error('the server exited ' + code)));
});
const alive = () => child.exitCode === null && child.signalCode === null;
const openFiles = () => fs.readdirSync(`/proc/${child.pid}/fd`).length;
const get = (p, onRes) => new Promise((resolve) => {
  const req = http.get({ host: '127.0.0.1', port, path: p, agent: false }, (res) => onRes(res, req, resolve));
  req.on('error', (e) => resolve('error ' + e.code));
});
const whole = (p) => get(p, (res, req, done) => { res.resume(); res.on('end', () => done(res.statusCode)); });
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

console.log(`server: ${serveJs}`);
{
  const socks = [];
  const t0 = performance.now();
  for (let i = 0; i < n; i += 500) {
    await Promise.all(Array.from({ length: Math.min(500, n - i) }, () => new Promise((r) => {
      const s = net.connect(port, '127.0.0.1', r);
      s.resume();
      s.on('error', r);
      socks.push(s);
    })));
  }
  const t1 = performance.now();
  const status = await whole('/big.mp3');
  const t2 = performance.now();
  console.log(`${n} half-open connections (limit ${n + 10} descriptors) in ${(t1 - t0).toFixed(0)} ms, then one request: ` +
              `${status} in ${(t2 - t1).toFixed(0)} ms; server ${alive() ? 'alive' : 'dead'}`);
  for (const s of socks) s.destroy();
  await sleep(500);
}
if (alive()) {
  await whole('/big.mp3');
  const before = openFiles();
  let next = 0;
  const drop = () => get('/big.mp3', (res, req, done) => res.once('data', () => { req.destroy(); done(); }));
  await Promise.all(Array.from({ length: 30 }, async () => { while (next++ < 300) await drop(); }));
  await sleep(2000);
  console.log(`300 downloads dropped: ${before} descriptors open before, ${openFiles()} 2 s after`);
}
if (alive()) {
  let next = 0, ok = 0;
  const t0 = performance.now();
  await Promise.all(Array.from({ length: 20 }, async () => {
    while (next++ < 2000) if ((await whole('/a.mp3')) === 200) ok++;
  }));
  const ms = performance.now() - t0;
  console.log(`2000 requests of a 6 KB sound over 20 connections at a time: ${ok} answered 200, ${(2000 / ms * 1000).toFixed(0)} a second`);
}
child.kill('SIGTERM');
fs.rmSync(dir, { recursive: true, force: true });
