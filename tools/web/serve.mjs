// A small static server for the site, on loopback only.
//   node serve.mjs DIR [PORT] [--cache-control VALUE] [--missing PATH]...
// PORT 0: any free port. --cache-control sends VALUE for every file but the
// probe, as a host would; --missing answers 404 for PATH (as in the URL, e.g.
// /sounds/a.mp3), as a host that lost a file would.
// Prints "serving http://127.0.0.1:PORT/" once it listens.
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';

const positional = [];
let cacheControl = 'no-cache';
const missing = new Set();
for (let i = 2; i < process.argv.length; i++) {
  const a = process.argv[i];
  if (a === '--cache-control' || a === '--missing') {
    if (i + 1 >= process.argv.length) { console.error(`toybelt web: ${a} needs a value`); process.exit(2); }
    if (a === '--cache-control') cacheControl = process.argv[++i];
    else missing.add(process.argv[++i]);
  } else positional.push(a);
}
const root = path.resolve(positional[0] || '.');
const portText = positional[1] || '8080';
const port = Number(portText);
if (!/^[0-9]+$/.test(portText) || port > 65535) {
  console.error(`toybelt web: the port must be a number from 0 to 65535, not "${portText}"`);
  process.exit(2);
}
const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8', '.mjs': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm', '.json': 'application/json', '.webmanifest': 'application/manifest+json',
  '.png': 'image/png', '.mp3': 'audio/mpeg', '.txt': 'text/plain; charset=utf-8', '.svg': 'image/svg+xml',
};

const server = http.createServer((req, res) => {
  let rel;
  try { rel = decodeURIComponent(new URL(req.url, 'http://x').pathname); } catch (e) { res.writeHead(400).end(); return; }
  if (missing.has(rel)) { res.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found\n'); return; }
  if (rel.endsWith('/')) rel += 'index.html';
  const file = path.join(root, path.normalize(rel));
  // Nothing outside the site's folder.
  if (!file.startsWith(root + path.sep)) { res.writeHead(403).end(); return; }
  fs.stat(file, (err, st) => {
    if (err || !st.isFile()) { res.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found\n'); return; }
    res.writeHead(200, {
      'Content-Type': types[path.extname(file)] || 'application/octet-stream',
      'Content-Length': st.size,
      // The probe is never cached: the page tells from it whether it is online.
      'Cache-Control': path.basename(file) === 'probe.txt' ? 'no-store' : cacheControl,
    });
    if (req.method === 'HEAD') { res.end(); return; }
    fs.createReadStream(file).pipe(res);
  });
});
server.on('error', (e) => {
  const why = e.code === 'EADDRINUSE' ? 'is in use by another program; pick another with --port N'
    : e.code === 'EACCES' ? 'is not open to this user; pick one above 1023 with --port N' : e.message;
  console.error(`toybelt web: port ${port} on 127.0.0.1 ${why}`);
  process.exit(1);
});
server.listen(port, '127.0.0.1', () => {
  console.log(`serving http://127.0.0.1:${server.address().port}/`);
});
for (const sig of ['SIGINT', 'SIGTERM']) process.on(sig, () => server.close(() => process.exit(0)));
