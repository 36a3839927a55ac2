// A small static server for the built page on 127.0.0.1, with a stand-in local service for
// browser mode that knows a few words, so typing in a browser shows real suggestions.

import { createServer } from 'node:http';
import { readFile, stat } from 'node:fs/promises';
import { extname, join, normalize, sep } from 'node:path';

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.png': 'image/png',
  '.svg': 'image/svg+xml',
  '.woff': 'font/woff',
  '.woff2': 'font/woff2',
  '.json': 'application/json',
};

/**
 * The security policy the desktop host sends with every page (src/platform/linux/host/assets.cpp,
 * with no inline script to hash), so every run here also shows that the page needs nothing it forbids.
 */
export const PAGE_POLICY =
  "default-src 'self'; script-src 'self'; style-src 'self' 'unsafe-inline'; font-src 'self' data:; img-src 'self' data:; connect-src 'self'";

export const SERVICE_WORDS = [
  { word: 'skole', language: 'nob', wordClass: 'substantiv', definition: 'sted der barn og unge får undervisning', matchReason: 'Lydlikhet', score: 9.5 },
  { word: 'kjole', language: 'nob', wordClass: 'substantiv', definition: 'plagg for kvinner og jenter', matchReason: 'Lydlikhet', score: 9 },
  { word: 'skolen', language: 'nob', wordClass: 'substantiv', definition: 'bestemt form av skole', matchReason: 'Prefiks', score: 8 },
  { word: 'skule', language: 'nno', wordClass: 'substantiv', definition: 'nynorsk form av skole', matchReason: 'Eksakt lyd', score: 7.5 },
  { word: 'skolegård', language: 'nob', wordClass: 'substantiv', definition: 'plassen utenfor skolen', matchReason: 'Prefiks', score: 7 },
];

function json(res, status, body) {
  res.writeHead(status, { 'content-type': 'application/json' });
  res.end(JSON.stringify(body));
}

/** `localService: false` serves the page alone, as a plain web host would (no local service). */
export async function startServer(root, { localService = true } = {}) {
  const served = [];
  const server = createServer(async (req, res) => {
    const url = new URL(req.url ?? '/', 'http://127.0.0.1');
    served.push(url.pathname + url.search);
    if (localService && url.pathname === '/__lumora_os') {
      if (url.searchParams.get('action') === 'predict') {
        const q = (url.searchParams.get('q') ?? '').toLowerCase();
        return json(res, 200, q.length >= 2 ? SERVICE_WORDS : []);
      }
      res.writeHead(404);
      return res.end();
    }
    if (url.pathname === '/__blank.html') {
      res.writeHead(200, { 'content-type': 'text/html' });
      return res.end('<!doctype html><title>blank</title>');
    }
    const rel = normalize(decodeURIComponent(url.pathname === '/' ? '/index.html' : url.pathname)).replace(/^([/\\])+/, '');
    const file = join(root, rel);
    if (!file.startsWith(root + sep)) {
      res.writeHead(403);
      return res.end();
    }
    try {
      if (!(await stat(file)).isFile()) throw new Error('not a file');
      const body = await readFile(file);
      const type = TYPES[extname(file)] ?? 'application/octet-stream';
      res.writeHead(200, type.startsWith('text/html') ? { 'content-type': type, 'content-security-policy': PAGE_POLICY } : { 'content-type': type });
      res.end(body);
    } catch {
      res.writeHead(404);
      res.end();
    }
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  const { port } = server.address();
  return {
    base: `http://127.0.0.1:${port}`,
    served,
    // Open keep-alive connections end too, so a stopped server answers nothing at all.
    close: () =>
      new Promise((resolve) => {
        server.close(resolve);
        server.closeAllConnections();
      }),
  };
}
