// Keeps the game's files so that it starts with no network. Each build has its own cache, named by its
// version: a newly served build is a new worker, which fills its cache in the background while the old
// build plays, and takes over only when the page asks it to, as the next start begins: never mid-game.
"use strict";
const version = "BUILD_VERSION";  // scripts/web writes the build's version and its files here
const files = "BUILD_FILES";
const cacheName = "pimo-" + version;

self.addEventListener("install", (event) => {
  // Past the browser's own cache, so that a new build's cache never keeps an old build's file.
  event.waitUntil(caches.open(cacheName).then(
    (cache) => cache.addAll(files.map((file) => new Request(file, { cache: "no-cache" })))));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(caches.keys().then((names) => Promise.all(
    names.filter((name) => name.startsWith("pimo-") && name !== cacheName).map((name) => caches.delete(name)))));
});

self.addEventListener("message", (event) => {
  if (event.data === "take over") {
    self.skipWaiting();
  }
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
