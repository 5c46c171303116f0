// The game's service worker: every file of this build is cached on the first visit, so the game
// starts without a network afterwards. The build id changes with any file, so the browser installs
// the new build in the background and the next visit starts it; older builds' caches are removed.
//
// Nothing is downloaded twice: the program's files carry a hash of their content in their names,
// so the copy the page has just loaded (in the browser's HTTP cache) is taken as it is; the page and
// the small files are asked for again only if they changed (a 304 when the page's copy is current).
"use strict";
const CACHE = "ballsort-@BUILD_ID@";
const FILES = [
  "./",
@CACHED_FILES@];
const IMMUTABLE = new Set([
@IMMUTABLE_FILES@]);

self.addEventListener("install", (event) => {
  event.waitUntil(
    caches.open(CACHE)
      .then((cache) => cache.addAll(FILES.map((file) =>
        new Request(file, { cache: IMMUTABLE.has(file) ? "force-cache" : "no-cache" }))))
      .then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(
    caches.keys()
      .then((keys) => Promise.all(keys.filter((key) => key.startsWith("ballsort-") && key !== CACHE)
                                      .map((key) => caches.delete(key))))
      .then(() => self.clients.claim()));
});

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(
    caches.open(CACHE)
      .then((cache) => cache.match(request, { ignoreSearch: true }))
      .then((hit) => hit || fetch(request)));
});
