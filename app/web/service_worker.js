// Keeps the game's files so that it starts with no network. Each build has its own cache, named by its
// version. A newly served build is a new worker: it fills its own cache in the background and then takes
// over at once, which changes nothing for a game already playing (the page registers the worker only once
// every file of its own build has come, the later ones too, so none of them is asked of the new build's
// cache); the next start is the new build.
"use strict";
const version = "BUILD_VERSION";  // scripts/web writes the build's version and its files here
const files = "BUILD_FILES";
const cacheName = "pimo-" + version;

self.addEventListener("install", (event) => {
  // Past the browser's own cache, so that a new build's cache never keeps an old build's file.
  event.waitUntil(caches.open(cacheName).then(
    (cache) => cache.addAll(files.map((file) => new Request(file, { cache: "no-cache" }))))
    .then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(caches.keys().then((names) => Promise.all(
    names.filter((name) => name.startsWith("pimo-") && name !== cacheName).map((name) => caches.delete(name)))));
});

self.addEventListener("fetch", (event) => {
  if (event.request.method !== "GET") {
    return;
  }
  // The page's address may carry a query (?scene=...): it is still the same page.
  event.respondWith(caches.open(cacheName)
    .then((cache) => cache.match(event.request, { ignoreSearch: true }))
    .then((kept) => kept || fetch(event.request)));
});
