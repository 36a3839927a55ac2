// The installable web app's service worker: the core files are cached at install, every other
// same-origin file on first use, and each cached file is refreshed whenever it is used
// (stale while revalidate), so the page opens without a network after one visit.
const CACHE = 'lumora-ipad-pwa-v1.0.1';
const CORE = ['./', './index.html', './manifest.json'];

// The local service answers with the pupil's clipboard or selection text, and the version file
// must be fresh: neither may be kept on disk or answered from an earlier call. A query string
// marks a one-off request, which would only make the cache grow.
function networkOnly(url) {
  return url.search !== '' || url.pathname.endsWith('/__lumora_os') || url.pathname.endsWith('/lumora/version.json');
}

self.addEventListener('install', (event) => {
  event.waitUntil(
    caches
      .open(CACHE)
      .then((cache) => cache.addAll(CORE))
      .then(() => self.skipWaiting()),
  );
});

self.addEventListener('activate', (event) => {
  event.waitUntil(
    caches
      .keys()
      .then((names) => Promise.all(names.filter((name) => name !== CACHE).map((name) => caches.delete(name))))
      .then(() => self.clients.claim()),
  );
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  if (networkOnly(new URL(request.url))) return;
  event.respondWith(
    caches.open(CACHE).then((cache) =>
      cache.match(request).then((cached) => {
        const network = fetch(request)
          .then((response) => {
            if (response.status === 200 && response.type === 'basic') {
              const copy = response.clone();
              event.waitUntil(cache.put(request, copy).catch(() => {}));
            }
            return response;
          })
          .catch(() => cached);
        if (cached) {
          // Refresh in the background; a failure keeps the cached copy.
          event.waitUntil(network.catch(() => {}));
          return cached;
        }
        return network.then((response) => response ?? Response.error());
      }),
    ),
  );
});
