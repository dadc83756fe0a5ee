// Keeps the game playable offline: every file of the page is cached at install, and requests
// are answered from the cache first. A new build has a new cache name, which replaces the
// old cache once the new worker takes over.
const CACHE = 'contrail-@VERSION@';
const FILES = ['./', 'index.html', 'index.js', 'index.wasm', 'index.data',
  'manifest.webmanifest', 'contrail-192.png', 'contrail-512.png'];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((c) => c.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((k) => k !== CACHE).map((k) => caches.delete(k))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  event.respondWith(caches.open(CACHE).then((cache) =>
    cache.match(event.request, { ignoreSearch: true }).then((hit) => hit || fetch(event.request))));
});
