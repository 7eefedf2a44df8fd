// The page's offline copy: a service worker that keeps the page's files in a cache named for the
// build, so that a second visit starts without the network. scripts/web writes the build's name
// and its files into this file; a new build is a new worker, whose cache replaces the old one
// when it takes over. The recorded tunes are kept as the game first opens each of them. The saved
// game lives in the browser's IndexedDB, which this worker never touches.
'use strict';

const BUILD = '@BUILD_ID@';
const FILES = @FILES@;
const CACHE = 'kelpo-' + BUILD;

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

// The caches of earlier builds go; only this page's own caches (kelpo-*) are looked at.
self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((n) => n.startsWith('kelpo-') && n !== CACHE).map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

// The page's files from the cache, else from the network. The page's address with any query
// (?lang=ja) is its index.html. A tune is fetched whole the first time (the media element asks
// for ranges, which a cache cannot keep) and kept.
self.addEventListener('fetch', (event) => {
  const request = event.request;
  const url = new URL(request.url);
  if (request.method !== 'GET' || url.origin !== self.location.origin) return;
  const scope = new URL(self.registration.scope);
  if (!url.pathname.startsWith(scope.pathname)) return;
  const own = url.pathname.slice(scope.pathname.length);
  if (own === 'sw.js') return;
  const key = own === '' || own === 'index.html' ? 'index.html' : own;
  event.respondWith(caches.open(CACHE).then(async (cache) => {
    const cached = await cache.match(key, { ignoreSearch: key === 'index.html' });
    if (cached) return cached;
    if (key.startsWith('music/')) {
      const response = await fetch(url.href);
      if (response.ok) await cache.put(key, response.clone());
      return response;
    }
    return fetch(request);
  }));
});
