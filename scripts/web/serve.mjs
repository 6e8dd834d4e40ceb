// A static server for the browser build, on 127.0.0.1 only.
//   node scripts/web/serve.mjs [DIR] [PORT]     (defaults: build/web, 8080; port 0 picks a free one)
// Prints "serving DIR at http://127.0.0.1:PORT/" once it listens. Also imported by the browser test.
import http from 'node:http';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.json': 'application/json',
  '.png': 'image/png',
};

export function serve(dir, port = 0) {
  const root = fs.realpathSync(dir);
  const server = http.createServer((request, response) => {
    let pathname;
    try {
      pathname = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
    } catch {
      response.writeHead(400).end('bad request');
      return;
    }
    if (pathname.endsWith('/')) pathname += 'index.html';
    // Only files inside the site's folder: a path that climbs out of it is not found.
    const file = path.resolve(root, '.' + path.posix.normalize(pathname));
    if (file !== root && !file.startsWith(root + path.sep)) {
      response.writeHead(404).end('not found');
      return;
    }
    fs.stat(file, (error, stat) => {
      if (error || !stat.isFile() || (request.method !== 'GET' && request.method !== 'HEAD')) {
        response.writeHead(error || !stat.isFile() ? 404 : 405).end();
        return;
      }
      response.writeHead(200, {
        'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream',
        'Content-Length': stat.size,
        'Cache-Control': 'no-cache',
      });
      if (request.method === 'HEAD') response.end();
      else fs.createReadStream(file).pipe(response);
    });
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', () => resolve(server));
  });
}

if (process.argv[1] && fileURLToPath(import.meta.url) === path.resolve(process.argv[1])) {
  const dir = process.argv[2] || 'build/web';
  const port = Number(process.argv[3] ?? 8080);
  if (!fs.existsSync(path.join(dir, 'index.html'))) {
    console.error(`serve: no site in ${dir} (make web builds it)`);
    process.exit(1);
  }
  serve(dir, port).then(
    (server) => console.log(`serving ${dir} at http://127.0.0.1:${server.address().port}/  (Ctrl-C stops)`),
    (error) => {
      console.error(`serve: ${error.message}`);
      process.exit(1);
    },
  );
}
