// The site's static server, on loopback only.
//   node serve.mjs DIR [PORT] [--cache-control VALUE] [--missing PATH]... [--max-connections N]
// PORT 0: any free port. --cache-control sends VALUE for every file but the
// probe, as a host would; --missing answers 404 for PATH (as in the URL, e.g.
// /sounds/a.mp3), as a host that lost a file would. --max-connections caps
// the open connections (by default what the descriptor limit allows, at most
// 1000); past it the longest-idle connection makes room.
// Prints "serving http://127.0.0.1:PORT/" once it listens; every refused
// request is one line on stderr.
//
// Text, scripts and wasm go out compressed when the client accepts it: the
// X.br or X.gz copy beside X when there is a fresh one (make-site writes
// them), else compressed on the way. Range requests get the plain bytes.
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import { pipeline } from 'node:stream';
import { promisify } from 'node:util';
import zlib from 'node:zlib';
import { compressible } from './precompress.mjs';

const positional = [];
let cacheControl = 'no-cache';
let maxConnectionsText = null;
const missing = new Set();
for (let i = 2; i < process.argv.length; i++) {
  const a = process.argv[i];
  if (a === '--cache-control' || a === '--missing' || a === '--max-connections') {
    if (i + 1 >= process.argv.length) { console.error(`toybelt web: ${a} needs a value`); process.exit(2); }
    const v = process.argv[++i];
    if (a === '--cache-control') cacheControl = v;
    else if (a === '--missing') missing.add(v);
    else maxConnectionsText = v;
  } else positional.push(a);
}
const portText = positional[1] || '8080';
const port = Number(portText);
if (!/^[0-9]+$/.test(portText) || port > 65535) {
  console.error(`toybelt web: the port must be a number from 0 to 65535, not "${portText}"`);
  process.exit(2);
}
// Node refuses control characters in a header; better here than on every request.
if (!/^[\x20-\x7e]*$/.test(cacheControl)) {
  console.error(`toybelt web: --cache-control must be printable ASCII, not ${JSON.stringify(cacheControl)}`);
  process.exit(2);
}
if (maxConnectionsText !== null && !/^[1-9][0-9]{0,5}$/.test(maxConnectionsText)) {
  console.error(`toybelt web: --max-connections must be a number from 1 to 999999, not "${maxConnectionsText}"`);
  process.exit(2);
}
let root;
try {
  root = fs.realpathSync(positional[0] || '.');
  if (!fs.statSync(root).isDirectory()) throw new Error();
} catch {
  console.error(`toybelt web: ${positional[0] || '.'} is not a folder`);
  process.exit(2);
}

// Each connection holds a socket and, while it downloads, a file; half the
// descriptors go to connections, with room left for the rest.
function defaultMaxConnections() {
  let soft = 1024;
  try {
    const m = fs.readFileSync('/proc/self/limits', 'utf8').match(/^Max open files\s+(\d+|unlimited)/m);
    if (m) soft = m[1] === 'unlimited' ? Infinity : Number(m[1]);
  } catch { /* not Linux: assume the common limit */ }
  return Math.max(8, Math.min(1000, Math.floor((soft - 64) / 2)));
}
const maxConnections = maxConnectionsText !== null ? Number(maxConnectionsText) : defaultMaxConnections();

const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8', '.mjs': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm', '.json': 'application/json', '.webmanifest': 'application/manifest+json',
  '.png': 'image/png', '.mp3': 'audio/mpeg', '.txt': 'text/plain; charset=utf-8', '.svg': 'image/svg+xml',
  '.css': 'text/css; charset=utf-8',
};
const copySuffix = { br: '.br', gzip: '.gz' };

// A line on stderr for each refused request; the URL quoted, so that control
// characters in it cannot reach the terminal.
function log(status, req, why) {
  console.error(`toybelt web: ${status} ${req.method} ${JSON.stringify(String(req.url).slice(0, 300))} ${why}`);
}
// What happens to connections comes in floods; it is counted and told at
// most once a second.
const counts = new Map();
let countsTimer = null;
function count(what) {
  counts.set(what, (counts.get(what) || 0) + 1);
  countsTimer ??= setTimeout(() => {
    countsTimer = null;
    console.error('toybelt web: ' + [...counts].map(([w, n]) => `${n} ${w}`).join(', '));
    counts.clear();
  }, 1000);
}

function fail(req, res, status, why, headers = {}) {
  log(status, req, why);
  if (res.headersSent) { res.destroy(); return; }
  const body = req.method === 'HEAD' ? '' : `${status} ${http.STATUS_CODES[status]}\n`;
  res.writeHead(status, { 'Content-Type': 'text/plain; charset=utf-8', 'Content-Length': Buffer.byteLength(body),
                          'Cache-Control': 'no-store', ...headers });
  res.end(body);
}

function failureOf(e) {
  switch (e.code) {
    case 'ENOENT': case 'ENOTDIR': return [404, 'no such file'];
    case 'ELOOP': return [404, 'a loop of links'];
    case 'ENAMETOOLONG': return [400, 'the name is too long'];
    case 'EACCES': case 'EPERM': return [403, 'the file cannot be read'];
    case 'EMFILE': case 'ENFILE': return [503, 'out of file descriptors'];
    default: return [500, e.code || e.message];
  }
}

const inside = (real) => real === root || real.startsWith(root + path.sep);

// The encodings the client takes, best first ("br;q=1, gzip;q=0.8" and "*").
function acceptedEncodings(header) {
  if (!header) return [];
  const q = new Map();
  for (const part of String(header).split(',')) {
    const [name, ...params] = part.trim().toLowerCase().split(';');
    let weight = 1;
    for (const p of params) {
      const m = p.trim().match(/^q=([0-9.]+)$/);
      if (m) weight = Number(m[1]);
    }
    if (name) q.set(name === 'x-gzip' ? 'gzip' : name, weight);
  }
  const weightOf = (e) => q.get(e) ?? q.get('*') ?? 0;
  return ['br', 'gzip'].filter((e) => weightOf(e) > 0).sort((a, b) => weightOf(b) - weightOf(a));
}

// Plain descriptors rather than FileHandles: half the server's time a request.
const open = promisify(fs.open), fstat = promisify(fs.fstat), realpath = promisify(fs.realpath.native);
const close = (fd) => fs.close(fd, () => {});

// A regular file opened without waiting (a FIFO would block the open) and
// its stat: {fd, st}; null when it is not a regular file.
async function openFile(file) {
  const fd = await open(file, fs.constants.O_RDONLY | fs.constants.O_NONBLOCK);
  try {
    const st = await fstat(fd);
    if (st.isFile()) return { fd, st };
  } catch { /* closed below */ }
  close(fd);
  return null;
}

// The fresh precompressed copy of REAL (a file of STAT) for ENCODING, or null.
async function openCopy(real, stat, encoding) {
  try {
    const copy = await realpath(real + copySuffix[encoding]);
    if (!inside(copy)) return null;
    const f = await openFile(copy);
    if (f && f.st.mtimeMs >= stat.mtimeMs) return f;
    if (f) close(f.fd);
  } catch { /* no copy */ }
  return null;
}

// One byte range of SIZE bytes from a Range header: {start, end}, 'unsatisfiable',
// or null to send the whole file (no header, another unit, several ranges, or
// a malformed one, which the client is told nothing about).
function rangeOf(header, size) {
  const m = /^bytes=(\d*)-(\d*)$/.exec(String(header).trim());
  if (!m || (m[1] === '' && m[2] === '')) return null;
  if (m[1] === '') {
    const n = Number(m[2]);
    return n === 0 || size === 0 ? 'unsatisfiable' : { start: Math.max(0, size - n), end: size - 1 };
  }
  const start = Number(m[1]);
  if (m[2] !== '' && Number(m[2]) < start) return null;
  if (start >= size) return 'unsatisfiable';
  const end = m[2] === '' ? size - 1 : Number(m[2]);
  return { start, end: Math.min(end, size - 1) };
}

async function serveFile(req, res, rel) {
  let real;
  try {
    real = await realpath(path.join(root, rel));
  } catch (e) { fail(req, res, ...failureOf(e)); return; }
  if (!inside(real)) { fail(req, res, 403, 'a link out of the site'); return; }
  let f;
  try {
    f = await openFile(real);
  } catch (e) { fail(req, res, ...failureOf(e)); return; }
  if (!f) { fail(req, res, 404, 'not a file'); return; }

  let handedOver = false;
  try {
    const ext = path.extname(real);
    const headers = {
      'Content-Type': types[ext] || 'application/octet-stream',
      // The probe is never cached: the page tells from it whether it is online.
      'Cache-Control': path.basename(real) === 'probe.txt' ? 'no-store' : cacheControl,
      'Last-Modified': f.st.mtime.toUTCString(),
      'Accept-Ranges': 'bytes',
    };
    let encoding = null, compressOnTheWay = false;
    if (compressible.has(ext)) {
      headers.Vary = 'Accept-Encoding';
      const accepted = req.headers.range ? [] : acceptedEncodings(req.headers['accept-encoding']);
      for (const e of accepted) {
        const copy = await openCopy(real, f.st, e);
        if (copy) { close(f.fd); f = copy; encoding = e; break; }
      }
      if (!encoding && accepted.length && f.st.size > 0) { encoding = accepted[0]; compressOnTheWay = true; }
    }
    if (encoding) headers['Content-Encoding'] = encoding;
    // One tag a representation: the file sent, and how it was encoded.
    headers.ETag = `"${f.st.size.toString(16)}-${Math.floor(f.st.mtimeMs).toString(16)}`
      + (encoding ? '-' + encoding + (compressOnTheWay ? '-z' : '') : '') + '"';

    const inm = req.headers['if-none-match'];
    const ims = Date.parse(req.headers['if-modified-since'] || '');
    const notModified = inm !== undefined
      ? inm.split(',').some((t) => { t = t.trim(); return t === '*' || t.replace(/^W\//, '') === headers.ETag; })
      : !Number.isNaN(ims) && Math.floor(f.st.mtimeMs / 1000) * 1000 <= ims;
    if (notModified) {
      delete headers['Content-Type'];
      res.writeHead(304, headers).end();
      return;
    }

    let range = null;
    if (req.headers.range && !encoding) {
      const ifRange = req.headers['if-range'];
      const stillSame = ifRange === undefined || ifRange === headers.ETag || ifRange === headers['Last-Modified'];
      if (stillSame) range = rangeOf(req.headers.range, f.st.size);
    }
    if (range === 'unsatisfiable') {
      fail(req, res, 416, `${req.headers.range} is past the end (${f.st.size} bytes)`, { 'Content-Range': `bytes */${f.st.size}` });
      return;
    }
    let status = 200;
    if (range) {
      status = 206;
      headers['Content-Range'] = `bytes ${range.start}-${range.end}/${f.st.size}`;
      headers['Content-Length'] = range.end - range.start + 1;
    } else if (!compressOnTheWay) {
      headers['Content-Length'] = f.st.size;
    }
    res.writeHead(status, headers);
    if (req.method === 'HEAD' || (!range && f.st.size === 0)) { res.end(); return; }

    // The stream owns the file from here and closes it however the
    // download ends, a client that drops included.
    const stream = fs.createReadStream(null, { fd: f.fd, ...(range ? { start: range.start, end: range.end } : {}) });
    handedOver = true;
    const steps = [stream];
    if (compressOnTheWay) {
      steps.push(encoding === 'br'
        ? zlib.createBrotliCompress({ params: { [zlib.constants.BROTLI_PARAM_QUALITY]: 5 } })
        : zlib.createGzip());
    }
    pipeline(...steps, res, (err) => {
      // A client that goes away is no fault; the file is closed either way.
      if (err && !['ERR_STREAM_PREMATURE_CLOSE', 'EPIPE', 'ECONNRESET'].includes(err.code)) {
        log(500, req, 'reading failed: ' + (err.code || err.message));
      }
    });
  } finally {
    if (!handedOver) close(f.fd);
  }
}

function handle(req, res) {
  req.on('error', () => {});
  req.resume();
  if (req.method !== 'GET' && req.method !== 'HEAD') { fail(req, res, 405, 'only GET and HEAD', { Allow: 'GET, HEAD' }); return; }
  if (!req.url.startsWith('/')) { fail(req, res, 400, 'not a path'); return; }
  let rel;
  try {
    rel = decodeURIComponent(req.url.replace(/[?#].*$/s, ''));
  } catch { fail(req, res, 400, 'a bad percent encoding'); return; }
  if (rel.includes('\0')) { fail(req, res, 400, 'a NUL byte in the path'); return; }
  if (rel.split('/').includes('..')) { fail(req, res, 403, 'a path out of the site'); return; }
  if (rel.endsWith('/')) rel += 'index.html';
  if (missing.has(rel) || missing.has(rel.replace(/index\.html$/, ''))) { fail(req, res, 404, 'made missing'); return; }
  serveFile(req, res, rel).catch((e) => fail(req, res, 500, e.code || e.message));
}

const server = http.createServer({
  // A client gets 10 s to send its headers and 5 s idle between requests;
  // a connection that moves no byte for 30 s is closed.
  headersTimeout: 10_000, requestTimeout: 30_000, keepAliveTimeout: 5_000, connectionsCheckingInterval: 1_000,
}, handle);
server.setTimeout(30_000);

// Connections with no request in flight, longest idle first: the ones that
// make room when a new connection comes past the limit.
const live = new Set();
const idle = new Set();
server.on('connection', (sock) => {
  live.add(sock);
  idle.add(sock);
  sock.once('close', () => { live.delete(sock); idle.delete(sock); });
  if (live.size <= maxConnections) return;
  const oldest = idle.values().next().value;
  const drop = oldest !== sock ? oldest : sock;
  live.delete(drop);
  idle.delete(drop);
  drop.destroy();
  count(drop === sock ? 'connections refused (all busy)' : `idle connections closed to make room (at most ${maxConnections})`);
});
server.on('request', (req, res) => {
  idle.delete(req.socket);
  res.once('close', () => { if (live.has(req.socket) && !req.socket.destroyed) idle.add(req.socket); });
});
server.on('clientError', (err, sock) => {
  if (err.code === 'ECONNRESET' || !sock.writable) { sock.destroy(); return; }
  const status = err.code === 'HPE_HEADER_OVERFLOW' ? 431 : err.code === 'ERR_HTTP_REQUEST_TIMEOUT' ? 408 : 400;
  if (status === 408) count('requests timed out');
  else console.error(`toybelt web: ${status} a request that is not HTTP or too large (${err.code || err.message})`);
  sock.end(`HTTP/1.1 ${status} ${http.STATUS_CODES[status]}\r\nConnection: close\r\nContent-Length: 0\r\n\r\n`);
});

let listening = false;
server.on('error', (e) => {
  if (listening) {
    // Out of descriptors while accepting: the connection is refused and the
    // server goes on.
    count('connections not accepted (' + (e.code || e.message) + ')');
    return;
  }
  const why = e.code === 'EADDRINUSE' ? 'is in use by another program; pick another with --port N'
    : e.code === 'EACCES' ? 'is not open to this user; pick one above 1023 with --port N' : e.message;
  console.error(`toybelt web: port ${port} on 127.0.0.1 ${why}`);
  process.exit(1);
});
server.listen(port, '127.0.0.1', () => {
  listening = true;
  console.log(`serving http://127.0.0.1:${server.address().port}/`);
});
for (const sig of ['SIGINT', 'SIGTERM']) {
  process.on(sig, () => {
    server.close(() => process.exit(0));
    server.closeAllConnections();
  });
}
