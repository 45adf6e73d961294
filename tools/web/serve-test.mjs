// The site's server against what a hostile or careless client sends: every
// bad request answered with its status and one line on stderr, nothing
// outside the folder, Range for media, compressed text byte for byte, files
// closed when clients drop, and no flood of idle connections or lack of
// descriptors that ends it. A bad or busy port ends it with one line.
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import net from 'node:net';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import zlib from 'node:zlib';
import { precompress } from './precompress.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'toybelt-serve-'));
const site = path.join(dir, 'site');
const put = (rel, bytes) => { fs.mkdirSync(path.dirname(path.join(site, rel)), { recursive: true }); fs.writeFileSync(path.join(site, rel), bytes); };

// As root every file is readable; the server then runs as nobody, as a
// visitor's own server would run as its user, so that a file it may not
// read is one it cannot read. It and its folder are copied where nobody
// reaches them.
const asRoot = process.getuid?.() === 0;
process.umask(0o022);
for (const f of ['serve.mjs', 'precompress.mjs']) fs.copyFileSync(path.join(here, f), path.join(dir, f));
fs.chmodSync(dir, 0o755);
const serveJs = path.join(dir, 'serve.mjs');

const text = Array.from({ length: 4000 }, (_, i) => `tick(${i}, "step ${i % 17}");`).join('\n');
const sound = Buffer.from(Array.from({ length: 1000 }, (_, i) => (i * 37 + 11) & 255));
const big = Buffer.alloc(8 << 20, 7);
put('index.html', 'the page');
put('probe.txt', 'ok');
put('lost.mp3', 'a sound');
put('app.js', text);
put('sounds/a.mp3', sound);
put('sounds/big.mp3', big);
put('empty.js', '');
fs.writeFileSync(path.join(dir, 'secret.txt'), 'not for the web');
fs.mkdirSync(path.join(dir, 'private'));
fs.writeFileSync(path.join(dir, 'private', 'key.txt'), 'not for the web either');
fs.symlinkSync('../secret.txt', path.join(site, 'out.txt'));
fs.symlinkSync('../private', path.join(site, 'outdir'));
fs.symlinkSync('loop.js', path.join(site, 'loop.js'));
fs.mkdirSync(path.join(site, 'folder.mp3'));
await precompress(site);
put('locked.js', 'hidden');
fs.chmodSync(path.join(site, 'locked.js'), 0);
// Written after the copies: one with none, one whose copies are older.
put('late.json', JSON.stringify({ text }));
put('app2.js', text);
fs.copyFileSync(path.join(site, 'app.js.br'), path.join(site, 'app2.js.br'));
fs.utimesSync(path.join(site, 'app2.js.br'), new Date(0), new Date(0));
put('app2.js', text + '\n// the new release');

let failed = 0;
const check = (ok, what) => { if (!ok) { failed++; console.error('FAIL: ' + what); } };

// Servers still running when this test ends, however it ends, are stopped.
const running = new Set();
process.on('exit', () => { for (const c of running) c.kill('SIGKILL'); });

function start(port, flags = [], { nofile } = {}) {
  const argv = [process.execPath, serveJs, site, port, ...flags];
  const [cmd, ...rest] = nofile ? ['sh', '-c', `ulimit -n ${nofile} && exec "$@"`, 'sh', ...argv] : argv;
  const child = spawn(cmd, rest, { stdio: ['ignore', 'pipe', 'pipe'], ...(asRoot ? { uid: 65534, gid: 65534 } : {}) });
  running.add(child);
  child.once('exit', () => running.delete(child));
  const s = { stdout: '', stderr: '', child };
  child.stdout.on('data', (d) => { s.stdout += d; });
  child.stderr.on('data', (d) => { s.stderr += d; });
  s.exited = new Promise((r) => child.once('exit', (code) => r(code)));
  s.listening = new Promise((resolve, reject) => {
    child.stdout.on('data', () => {
      const m = s.stdout.match(/serving http:\/\/127\.0\.0\.1:(\d+)\//);
      if (m) resolve(Number(m[1]));
    });
    s.exited.then((code) => reject(new Error('the server exited ' + code + ': ' + s.stderr)));
  });
  s.listening.catch(() => {}); // a refused start is checked through exited
  s.stop = async () => { child.kill('SIGTERM'); return s.exited; };
  return s;
}

// One request on a connection of its own, nothing decoded: {status, headers,
// body}; status 0 when the connection failed.
function get(port, target, headers = {}, method = 'GET') {
  return new Promise((resolve) => {
    const req = http.request({ host: '127.0.0.1', port, path: target, method, headers, agent: false }, (res) => {
      const parts = [];
      res.on('data', (d) => parts.push(d));
      res.on('end', () => resolve({ status: res.statusCode, headers: res.headers, body: Buffer.concat(parts) }));
    });
    req.on('error', () => resolve({ status: 0, headers: {}, body: Buffer.alloc(0) }));
    req.end();
  });
}
// Bytes as they are, for what http.request refuses to send; the status line's code.
function raw(port, bytes, open = null) {
  return new Promise((resolve) => {
    const sock = open || net.connect(port, '127.0.0.1', () => sock.write(bytes));
    if (open) { sock.removeAllListeners('data'); sock.write(bytes); }
    let got = '';
    sock.on('data', (d) => { got += d; });
    sock.on('error', () => {});
    sock.on('close', () => resolve(Number((got.match(/^HTTP\/1\.1 (\d{3})/) || [])[1]) || 0));
  });
}
const openFiles = (pid) => fs.readdirSync(`/proc/${pid}/fd`).length;
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
// Waits until COND holds (or 10 s, on a machine busy with other tests); whether it does.
async function until(cond) {
  for (const t = Date.now(); !(await cond()) && Date.now() - t < 10000;) await sleep(20);
  return cond();
}

const server = start('0', ['--missing', '/lost.mp3']);
const port = await server.listening;
{
  const r = await get(port, '/');
  check(r.status === 200 && r.body.toString() === 'the page', 'the page is served');
}

// Hostile and careless requests: each answered, each one line on stderr.
{
  const cases = [
    ['GET', '/index.html%00.png', 400], ['GET', '/%00', 400], ['GET', '/%zz', 400], ['GET', '/app.js%E0%A4%A', 400],
    ['GET', '/../secret.txt', 403], ['GET', '/%2e%2e/secret.txt', 403], ['GET', '/sounds/..%2f..%2fsecret.txt', 403],
    ['GET', '/out.txt', 403], ['GET', '/outdir/key.txt', 403],
    ['GET', '/locked.js', 403], ['GET', '/folder.mp3', 404], ['GET', '/loop.js', 404], ['GET', '/nothing.js', 404],
    ['GET', '/lost.mp3', 404], ['GET', '/index.html/x', 404],
    ['POST', '/', 405], ['PUT', '/index.html', 405], ['DELETE', '/index.html', 405], ['OPTIONS', '*', 405],
    ['GET', 'http://elsewhere/index.html', 400],
    ['HEAD', '/nothing.js', 404],
  ];
  const before = server.stderr.split('\n').length;
  for (const [method, target, want] of cases) {
    const r = await get(port, target, {}, method);
    check(r.status === want, `${method} ${target}: ${r.status}, expected ${want}`);
    if (want === 405) check(r.headers.allow === 'GET, HEAD', `${method} ${target}: Allow ${r.headers.allow}`);
    check(!r.body.includes('not for the web'), `${method} ${target}: a file outside the site`);
  }
  // What no library sends: a NUL byte itself, a path with a space, no HTTP at all.
  for (const [bytes, want] of [['GET /a\0b HTTP/1.1\r\nHost: x\r\n\r\n', 400], ['GET /a b HTTP/1.1\r\nHost: x\r\n\r\n', 400],
                               ['hello\r\n\r\n', 400]]) {
    const status = await raw(port, bytes);
    check(status === want, `${JSON.stringify(bytes)}: ${status}, expected ${want}`);
  }
  const lines = () => server.stderr.split('\n').slice(before - 1).filter((l) => /^toybelt web: \d{3} /.test(l));
  await until(() => lines().length >= cases.length + 3);
  await sleep(50);
  check(lines().length === cases.length + 3, `one line a refused request: ${lines().length} for ${cases.length + 3}\n${server.stderr}`);
  check(!/\n\s+at /.test(server.stderr), 'a stack trace: ' + server.stderr);
  check(!server.stderr.includes('\0'), 'a NUL byte written to the log');
  check(server.child.exitCode === null && (await get(port, '/')).status === 200, 'the server still serves');
}

// Range: what media seeking asks for.
{
  const cases = [
    ['bytes=0-9', 206, 0, 9], ['bytes=990-', 206, 990, 999], ['bytes=-10', 206, 990, 999], ['bytes=-5000', 206, 0, 999],
    ['bytes=995-2000', 206, 995, 999], ['bytes=1000-', 416], ['bytes=5000-6000', 416], ['bytes=-0', 416],
    ['bytes=5-2', 200], ['bytes=0-1,5-6', 200], ['items=0-5', 200], ['bytes=x-', 200],
  ];
  for (const [range, want, from, to] of cases) {
    const r = await get(port, '/sounds/a.mp3', { Range: range });
    check(r.status === want, `Range ${range}: ${r.status}, expected ${want}`);
    if (want === 206) {
      check(r.body.equals(sound.subarray(from, to + 1)), `Range ${range}: the wrong bytes`);
      check(r.headers['content-range'] === `bytes ${from}-${to}/1000`, `Range ${range}: Content-Range ${r.headers['content-range']}`);
    }
    if (want === 416) check(r.headers['content-range'] === 'bytes */1000', `Range ${range}: Content-Range ${r.headers['content-range']}`);
    if (want === 200) check(r.body.equals(sound), `Range ${range}: not the whole file`);
  }
  const tag = (await get(port, '/sounds/a.mp3')).headers.etag;
  check((await get(port, '/sounds/a.mp3', { Range: 'bytes=0-9', 'If-Range': tag })).status === 206, 'If-Range with the file\'s tag');
  check((await get(port, '/sounds/a.mp3', { Range: 'bytes=0-9', 'If-Range': '"old"' })).status === 200, 'If-Range with an old tag: the whole file');
  check((await get(port, '/empty.js', { Range: 'bytes=0-' })).status === 416, 'a range of an empty file');
  const r = await get(port, '/app.js', { Range: 'bytes=10-19', 'Accept-Encoding': 'br, gzip' });
  check(r.status === 206 && !r.headers['content-encoding'] && r.body.toString() === text.slice(10, 20),
        'a range of a compressible file is of its plain bytes');
}

// HEAD: the headers of GET, no body.
for (const [target, headers] of [['/sounds/a.mp3', {}], ['/app.js', { 'Accept-Encoding': 'br' }], ['/late.json', { 'Accept-Encoding': 'gzip' }]]) {
  const g = await get(port, target, headers);
  const h = await get(port, target, headers, 'HEAD');
  check(h.status === 200 && h.body.length === 0, `HEAD ${target}: ${h.status}, ${h.body.length} bytes`);
  for (const k of ['content-type', 'content-length', 'content-encoding', 'etag', 'vary']) {
    check(g.headers[k] === h.headers[k], `HEAD ${target}: ${k} ${h.headers[k]}, GET says ${g.headers[k]}`);
  }
}

// Compression by Accept-Encoding: the copy made for the site when there is a
// fresh one, else compressed on the way; decoded, always the file's bytes.
{
  const unpack = { br: zlib.brotliDecompressSync, gzip: zlib.gunzipSync, undefined: (b) => b };
  const cases = [
    // [file, Accept-Encoding, encoding sent, the body is the copy's bytes]
    ['/app.js', 'br', 'br', true], ['/app.js', 'gzip, deflate, br', 'br', true], ['/app.js', 'gzip', 'gzip', true],
    ['/app.js', 'br;q=0.5, gzip', 'gzip', true], ['/app.js', 'x-gzip', 'gzip', true], ['/app.js', '*', 'br', true],
    ['/app.js', 'deflate', undefined], ['/app.js', 'identity', undefined], ['/app.js', undefined, undefined],
    ['/app.js', 'br;q=0, gzip;q=0', undefined],
    ['/late.json', 'br', 'br', false], ['/late.json', 'gzip', 'gzip', false],
    ['/app2.js', 'br', 'br', false],
    ['/sounds/a.mp3', 'br, gzip', undefined],
  ];
  const tags = new Set();
  for (const [target, accept, want, fromCopy] of cases) {
    const r = await get(port, target, accept === undefined ? {} : { 'Accept-Encoding': accept });
    const what = `${target} for ${accept}`;
    check(r.headers['content-encoding'] === want, `${what}: sent ${r.headers['content-encoding']}, expected ${want}`);
    const original = fs.readFileSync(path.join(site, target));
    let decoded = null;
    try { decoded = unpack[want](r.body); } catch { /* checked below */ }
    check(decoded && decoded.equals(original), `${what}: not the file's bytes once decoded`);
    if (fromCopy) check(r.body.equals(fs.readFileSync(path.join(site, target) + (want === 'br' ? '.br' : '.gz'))), `${what}: not the copy`);
    check((r.headers.vary === 'Accept-Encoding') === !target.endsWith('.mp3'), `${what}: Vary ${r.headers.vary}`);
    if (target === '/app.js') tags.add(r.headers.etag);
  }
  check(tags.size === 3, `one tag for each of plain, br and gzip: ${[...tags]}`);
  const br = await get(port, '/app.js', { 'Accept-Encoding': 'br' });
  const again = await get(port, '/app.js', { 'Accept-Encoding': 'br', 'If-None-Match': br.headers.etag });
  check(again.status === 304 && again.body.length === 0, `revalidated with its tag: ${again.status}`);
  const other = await get(port, '/app.js', { 'Accept-Encoding': 'gzip', 'If-None-Match': br.headers.etag });
  check(other.status === 200, `the br tag does not stand for the gzip copy: ${other.status}`);
  const since = await get(port, '/sounds/a.mp3', { 'If-Modified-Since': br.headers['last-modified'] });
  check(since.status === 304, `not modified since: ${since.status}`);
}

// Clients that drop a download: every file is closed again.
{
  await get(port, '/sounds/big.mp3');
  await sleep(100);
  const before = openFiles(server.child.pid);
  let next = 0;
  const abort = () => new Promise((resolve) => {
    const req = http.get({ host: '127.0.0.1', port, path: '/sounds/big.mp3', agent: false }, (res) => {
      res.once('data', () => { req.destroy(); resolve(); });
    });
    req.on('error', () => resolve());
  });
  await Promise.all(Array.from({ length: 30 }, async () => { while (next++ < 300) await abort(); }));
  await until(() => openFiles(server.child.pid) <= before);
  check(openFiles(server.child.pid) <= before, `300 dropped downloads: ${openFiles(server.child.pid)} descriptors open, ${before} before`);
  check((await get(port, '/')).status === 200, 'the server serves after 300 dropped downloads');
}

// Idle connections past the limit: the longest idle make room for a request.
{
  const s = start('0', ['--max-connections', '50']);
  const p = await s.listening;
  const idle = await Promise.all(Array.from({ length: 120 }, () => new Promise((resolve) => {
    const sock = net.connect(p, '127.0.0.1', () => resolve(sock));
    sock.resume();
    sock.on('error', () => {});
  })));
  const r = await get(p, '/');
  check(r.status === 200, `a request after 120 idle connections: ${r.status}`);
  const closed = () => idle.filter((sock) => sock.destroyed || sock.readableEnded).length;
  check(await until(() => closed() >= 70), `idle connections closed to make room: ${closed()} of 120`);
  for (const sock of idle) sock.destroy();
  check(await until(() => /idle connections closed to make room/.test(s.stderr)), 'the room made is told: ' + s.stderr);
  await s.stop();
}

// Out of descriptors: a connection it cannot take is dropped, a file it
// cannot open is a 503, and the server goes on.
{
  const s = start('0', ['--max-connections', '500'], { nofile: 64 });
  const p = await s.listening;
  const held = await Promise.all(Array.from({ length: 100 }, () => new Promise((resolve) => {
    const sock = net.connect(p, '127.0.0.1', () => resolve(sock));
    sock.resume();
    sock.on('error', () => resolve(sock));
  })));
  // The connections it could not take are closed: wait until no more are.
  const open = () => held.filter((sock) => !sock.destroyed && !sock.readableEnded).length;
  await until(() => open() < held.length);
  for (let was = -1; was !== open();) { was = open(); await sleep(200); }
  const taken = held.filter((sock) => !sock.destroyed && !sock.readableEnded);
  check(taken.length > 0 && taken.length < held.length, `some connections taken, some dropped: ${taken.length} of ${held.length}`);
  if (taken.length) {
    const status = await raw(p, 'GET /app.js HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n', taken[0]);
    check(status === 503, `a file it has no descriptor for: ${status}`);
  }
  for (const sock of held) sock.destroy();
  let status = 0;
  await until(async () => (status = (await get(p, '/')).status) === 200);
  check(s.child.exitCode === null && status === 200, `after running out of descriptors: ${status}`);
  check(!/\n\s+at /.test(s.stderr), 'a stack trace: ' + s.stderr);
  await s.stop();
}

// A host's cache header, as the browser tests ask for it.
{
  const s = start('0', ['--cache-control', 'max-age=600']);
  const p = await s.listening;
  check((await get(p, '/')).headers['cache-control'] === 'max-age=600', 'the host\'s cache header');
  check((await get(p, '/probe.txt')).headers['cache-control'] === 'no-store', 'the probe is never cached');
  check((await get(p, '/lost.mp3')).status === 200, 'a file is missing only when made missing');
  check((await get(port, '/')).headers['cache-control'] === 'no-cache', 'by default every visit asks again');
  await s.stop();
}

// Ports and folders it cannot serve: one line that says why.
const refused = [
  { args: [String(port)], code: 1, says: /port \d+ on 127\.0\.0\.1 is in use/ },
  { args: ['abc'], code: 2, says: /port must be a number from 0 to 65535, not "abc"/ },
  { args: ['99999'], code: 2, says: /not "99999"/ },
  { args: ['-1'], code: 2, says: /not "-1"/ },
  { args: ['0', '--max-connections', '0'], code: 2, says: /--max-connections must be a number/ },
  { args: ['0', '--missing'], code: 2, says: /--missing needs a value/ },
  { args: ['0', '--cache-control', 'a\r\nSet-Cookie: x'], code: 2, says: /--cache-control must be printable ASCII/ },
];
for (const r of refused) {
  const s = start(...[r.args[0], r.args.slice(1)]);
  const code = await s.exited;
  check(code === r.code, `${r.args.join(' ')}: exit ${code}, expected ${r.code}`);
  check(r.says.test(s.stderr), `${r.args.join(' ')}: says ${JSON.stringify(s.stderr)}`);
  check(!/\n\s+at /.test(s.stderr), `${r.args.join(' ')}: a stack trace`);
}

check(await server.stop() === 0, 'SIGTERM ends it cleanly');
fs.rmSync(dir, { recursive: true, force: true });
if (failed) process.exit(1);
console.log('serve: all checks passed');
