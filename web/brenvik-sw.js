// The page's service worker: keeps the game on the phone so it starts without the network.
//
// The build writes its version into the cache's name (web/finish-build.cmake), so every build
// is one cache: a new build installs beside the old one, takes over once it holds every file,
// and deletes the old cache. The page's own files come from the cache; everything else (the
// online settings, the game server's API) goes to the network and is never cached, so an
// offline start fails those requests at once and the game plays offline.
'use strict';

const CACHE = 'brenvik-@BRENVIK_BUILD_VERSION@';
const PREFIX = 'brenvik-';
// The page (the folder's own address) and what it loads, relative to this script.
const FILES = ['./', 'brenvik.js', 'brenvik.wasm', 'brenvik.data', 'brenvik.webmanifest',
               'icon-192.png', 'icon-512.png', 'icon-maskable-512.png'];

const scope = new URL(self.registration.scope);
const cached = new Set(FILES.map((f) => new URL(f, scope).href));

self.addEventListener('install', (event) => {
  // 'no-cache' revalidates with the server, so an unchanged file is not downloaded twice.
  event.waitUntil(caches.open(CACHE)
    .then((cache) => cache.addAll(FILES.map((f) => new Request(f, {cache: 'no-cache'}))))
    .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((n) => n.startsWith(PREFIX) && n !== CACHE)
                                      .map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  url.hash = '';
  // The page opened with a query or fragment is still the page.
  if (request.mode === 'navigate' && url.origin === scope.origin && url.pathname === scope.pathname) url.search = '';
  if (!cached.has(url.href)) return;  // network only
  event.respondWith(caches.open(CACHE)
    .then((cache) => cache.match(url.href))
    .then((hit) => hit || fetch(request)));
});
