// The page's service worker: keeps the page's own files, and only those, so
// that the page opens and computes without a network. scripts/build-web.sh
// fills in the build's name (a digest of every file it wrote) and its files.
//
// The cache is named by the build: a new build served is a new worker, which
// keeps the new files in a cache of their own. It takes over once the page
// that found it has loaded (the page asks it to), so that every load is
// served from one build's files, never a new script with an old module.
// Nothing the user types is kept: the worker stores only the files below,
// when it is installed.
'use strict';

const kCache = 'sumora-@SUMORA_BUILD@';
const kFiles = [@SUMORA_FILES@];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(kCache).then((cache) => cache.addAll(kFiles)));
});

self.addEventListener('message', (event) => {
  if (event.data === 'take-over') self.skipWaiting();
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys().then((names) => Promise.all(
      names.filter((name) => name.startsWith('sumora-') && name !== kCache)
          .map((name) => caches.delete(name)))));
});

self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  event.respondWith(caches.open(kCache)
      .then((cache) => cache.match(event.request, {ignoreSearch: true}))
      .then((kept) => kept ?? fetch(event.request)));
});
