// The installable web app in Debian's Chromium, each case on a loopback server of its own (so
// each has an origin, and a service worker, of its own): the worker is registered over http and
// never inside the desktop program, it caches the core files, and once the server is gone the
// page still opens and still suggests words from its own engine. One-off requests (the local
// service, the version file, anything with a query) and POSTs are never answered from the cache.

import { describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { usePage } from './harness.mjs';
import { startServer } from './server.mjs';

const harness = usePage();
const dist = join(fileURLToPath(new URL('.', import.meta.url)), '..', 'dist');
const CACHE = 'lumora-ipad-pwa-v1.0.1';

async function openOwn(server, { desktop = false } = {}) {
  const page = await harness.context.newPage();
  page.errors = [];
  page.on('pageerror', (e) => page.errors.push(String(e)));
  if (desktop) await page.addInitScript(harness.fakeBridge);
  await page.goto(`${server.base}/index.html`);
  await page.locator('#lumora-search-input').waitFor();
  return page;
}

const cachedPaths = (page) =>
  page.evaluate(async (name) => {
    const cache = await caches.open(name);
    return (await cache.keys()).map((r) => new URL(r.url).pathname + new URL(r.url).search);
  }, CACHE);

/** Resolves once the worker is active and controls the page. */
const controlled = (page) =>
  page.evaluate(async () => {
    await navigator.serviceWorker.ready;
    if (!navigator.serviceWorker.controller) {
      await new Promise((resolve) => navigator.serviceWorker.addEventListener('controllerchange', resolve, { once: true }));
    }
    return navigator.serviceWorker.controller.scriptURL;
  });

async function suggestionsFor(page, text) {
  const box = page.locator('#lumora-search-input');
  await box.fill('');
  await box.pressSequentially(text);
  const list = page.getByRole('listbox', { name: 'Ordforslag' });
  await list.waitFor();
  return list.getByRole('option').allTextContents();
}

describe('installable web app', () => {
  it('registers no service worker inside the desktop program', async () => {
    const server = await startServer(dist);
    try {
      const page = await openOwn(server, { desktop: true });
      await page.waitForLoadState('load');
      // The worker would be registered on load; give the page's tasks after load a turn.
      await page.evaluate(() => new Promise((r) => setTimeout(r, 300)));
      assert.equal(await page.evaluate(async () => (await navigator.serviceWorker.getRegistrations()).length), 0);
      assert.ok(!server.served.includes('/sw.js'), 'sw.js was requested');
      await page.close();
    } finally {
      await server.close();
    }
  });

  it('caches the core files, and works offline once the server is stopped', async () => {
    const server = await startServer(dist);
    let stopped = false;
    try {
      const page = await openOwn(server);
      assert.match(await controlled(page), /\/sw\.js$/);
      const core = await cachedPaths(page);
      for (const path of ['/', '/index.html', '/manifest.json']) assert.ok(core.includes(path), `${path} in ${core}`);
      const manifest = await page.evaluate(() => document.querySelector('link[rel=manifest]').href);
      assert.match(manifest, /\/manifest\.json$/);

      // A reload under the worker's control caches the bundle, the style sheet and the data.
      await page.reload();
      await page.locator('#lumora-search-input').waitFor();
      // Online the stand-in local service answers; its request and the version file stay out of the cache.
      assert.ok((await suggestionsFor(page, 'sjole')).some((t) => t.includes('skole')));
      await page.evaluate(() => fetch(`/lumora/version.json?t=${Date.now()}`).catch(() => null));
      // The worker stores what it fetched in the background: wait for the bundle and the chunk.
      await page.waitForFunction(
        async (name) => {
          const paths = (await (await caches.open(name)).keys()).map((r) => new URL(r.url).pathname);
          return paths.some((p) => /^\/assets\/index-.*\.js$/.test(p)) && paths.some((p) => /^\/assets\/embedded-.*\.js$/.test(p));
        },
        CACHE,
        { timeout: 10000 },
      );
      const cached = await cachedPaths(page);
      assert.ok(cached.some((p) => p.startsWith('/assets/index-') && p.endsWith('.js')), `bundle in ${cached}`);
      assert.ok(cached.some((p) => harness.EMBEDDED_CHUNK.test(p)), `embedded dictionary in ${cached}`);
      assert.deepEqual(cached.filter((p) => p.includes('?') || p.includes('__lumora_os') || p.includes('version.json')), []);

      await server.close();
      stopped = true;
      // Offline the worker answers every file, the embedded dictionary's chunk included.
      const fromWorker = [];
      page.on('response', (r) => {
        if (harness.EMBEDDED_CHUNK.test(new URL(r.url()).pathname)) fromWorker.push(r.fromServiceWorker() && r.status() === 200);
      });
      await page.reload();
      await page.locator('#lumora-search-input').waitFor();
      const offline = await suggestionsFor(page, 'sjole');
      assert.ok(offline.some((t) => t.includes('skole')), `offline suggestions: ${offline}`);
      assert.deepEqual(fromWorker, [true]);
      await harness.shoot(page, 'pwa-offline');

      // Offline, a GET of a cached file is answered, a POST of the same file is not, nor is a
      // local-service call that went through while online.
      const answers = await page.evaluate(async () => {
        const status = (p) => p.then((r) => r.status).catch(() => 'network error');
        return {
          get: await status(fetch('./index.html')),
          post: await status(fetch('./index.html', { method: 'POST', body: 'x' })),
          service: await status(fetch('/__lumora_os?action=predict&q=sjole&lang=all')),
        };
      });
      assert.deepEqual(answers, { get: 200, post: 'network error', service: 'network error' });
      assert.deepEqual(page.errors, []);
      await page.close();
    } finally {
      if (!stopped) await server.close();
    }
  });
});
