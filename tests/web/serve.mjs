// What the browser test and the load-time measurement share: a static server for build-web/
// on 127.0.0.1, as a web host would serve it, and how Chromium is started here.
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';

const types = {
  '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.webmanifest': 'application/manifest+json',
  '.png': 'image/png', '.json': 'application/json',
};

/// Serves the files under `root` on a free port of 127.0.0.1; resolves once listening.
export async function serve(root) {
  const server = http.createServer((req, res) => {
    let p = decodeURIComponent(new URL(req.url, 'http://host').pathname);
    if (p.endsWith('/')) p += 'index.html';
    const file = path.join(root, path.normalize(p));
    if (!file.startsWith(root + path.sep)) {
      res.writeHead(403).end();
      return;
    }
    fs.readFile(file, (err, data) => {
      if (err) {
        res.writeHead(404).end();
        return;
      }
      res.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream' });
      res.end(data);
    });
  });
  await new Promise((r) => server.listen(0, '127.0.0.1', r));
  return server;
}

/// Launch options for Chromium at `executablePath`: its sandbox kept, except as root, where
/// it will not start inside one; none of its calls home, which this machine's network refuses.
export function launchOptions(executablePath) {
  const root = typeof process.getuid === 'function' && process.getuid() === 0;
  return {
    executablePath,
    chromiumSandbox: !root,
    args: ['--disable-background-networking', '--disable-component-update', '--disable-sync',
      '--no-first-run', '--disable-quic'],
  };
}
