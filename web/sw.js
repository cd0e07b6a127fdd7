// Keeps the game's files so it starts without a network. The cache is named
// after the build (web.sh fills it in): a new build replaces the old copy.
"use strict";
const CACHE = "rocket-factory-@BUILD@";
const FILES = ["./", "index.html", "rocket-factory.js", "rocket-factory.wasm", "rocket-factory.data",
               "manifest.webmanifest", "icon.svg", "page-texts.js"];

self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(
    caches.keys()
      .then((keys) => Promise.all(keys.filter((k) => k.startsWith("rocket-factory-") && k !== CACHE)
                                      .map((k) => caches.delete(k))))
      .then(() => self.clients.claim()));
});

// The game's own files from the cache first (the page's flags in the query
// do not change the file); anything else from the network.
self.addEventListener("fetch", (event) => {
  if (event.request.method !== "GET") return;
  event.respondWith(caches.open(CACHE).then((cache) =>
    cache.match(event.request, { ignoreSearch: true }).then((hit) => hit || fetch(event.request))));
});
