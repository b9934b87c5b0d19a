// Keeps the game's files so that a later visit starts at once and without a network.
// tools/web/make-service-worker.py fills in BUILD when the page is built: the files of the page and
// a version that changes whenever one of them does.
'use strict';
const BUILD = /*@BUILD@*/ { version: 'unbuilt', files: [] };
const CACHE = 'paraglider-' + BUILD.version;

self.addEventListener('install', (event) => {
    // Asked again through the HTTP cache: after a first visit they mostly come back "not modified".
    event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(BUILD.files)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
    event.waitUntil(caches.keys()
        .then((names) => Promise.all(names.filter((name) => name.startsWith('paraglider-') && name !== CACHE)
            .map((name) => caches.delete(name))))
        .then(() => self.clients.claim()));
});

// The game's own files from the cache first (the page with any query: "?scene=Demo"); anything
// else from the network.
self.addEventListener('fetch', (event) => {
    const request = event.request;
    if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
    event.respondWith(caches.open(CACHE).then((cache) =>
        cache.match(request, { ignoreSearch: request.mode === 'navigate' })
            .then((cached) => cached || fetch(request))));
});
