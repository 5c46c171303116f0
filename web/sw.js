// The game's service worker: every file of this build is cached on the first visit, so the game
// starts without a network afterwards. The build id changes with any file, so the browser installs
// the new build in the background and the next visit starts it; older builds' caches are removed.
// The site's services.json (where analytics go) is the operator's, not the build's: it is fetched
// from the network first, and its last copy serves a visit without a network.
//
// Nothing is downloaded twice: the program's files carry a hash of their content in their names,
// so the copy the page has just loaded (in the browser's HTTP cache) is taken as it is; the page and
// the small files are asked for again only if they changed (a 304 when the page's copy is current).
"use strict";
const CACHE = "ballsort-@BUILD_ID@";
const FILES = [
  "./",
@CACHED_FILES@];
const SETTINGS = new URL("services.json", self.location).href;

// A site may have no settings file: its absence never stops the install.
function keepSettings(cache) {
  return fetch(new Request(SETTINGS, { cache: "no-cache" }))
    .then((answer) => (answer.ok ? cache.put(SETTINGS, answer) : undefined))
    .catch(() => undefined);
}

function latestSettings(request) {
  return caches.open(CACHE).then((cache) =>
    fetch(request)
      .then((answer) => {
        if (answer.ok) cache.put(SETTINGS, answer.clone());
        return answer;
      })
      .catch((error) => cache.match(SETTINGS).then((copy) => copy || Promise.reject(error))));
}
const IMMUTABLE = new Set([
@IMMUTABLE_FILES@]);

self.addEventListener("install", (event) => {
  event.waitUntil(
    caches.open(CACHE)
      .then((cache) => cache.addAll(FILES.map((file) =>
        new Request(file, { cache: IMMUTABLE.has(file) ? "force-cache" : "no-cache" }))).then(() => keepSettings(cache)))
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
  const url = new URL(request.url);
  if (url.origin + url.pathname === SETTINGS) {
    event.respondWith(latestSettings(request));
    return;
  }
  event.respondWith(
    caches.open(CACHE)
      .then((cache) => cache.match(request, { ignoreSearch: true }))
      .then((hit) => hit || fetch(request)));
});
