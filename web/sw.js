// Keeps the game's files so it starts and plays offline: answers from the
// cache at once and refreshes the cache from the network behind it.
// The build names the cache after itself (platform/web/StampServiceWorker.cmake),
// so each release fills its own and activating it deletes the others.
const CACHE = "velmora-dev";
const FILES = ["./", "index.html", "velmora.js", "velmora.wasm", "manifest.webmanifest", "icon-256.png", "icon-512.png",
               "DejaVuSans.woff2", "DejaVuSans-Bold.woff2"];

self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(CACHE).then((c) => c.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(
    caches.keys()
      .then((keys) => Promise.all(keys.filter((k) => k !== CACHE).map((k) => caches.delete(k))))
      .then(() => self.clients.claim()));
});

self.addEventListener("fetch", (event) => {
  if (event.request.method !== "GET" || new URL(event.request.url).origin !== self.location.origin) return;
  event.respondWith(caches.open(CACHE).then(async (cache) => {
    const cached = await cache.match(event.request, {ignoreSearch: true});
    const fresh = fetch(event.request).then((r) => {
      if (r.ok) cache.put(event.request, r.clone());
      return r;
    });
    if (cached) {
      fresh.catch(() => {});
      return cached;
    }
    return fresh;
  }));
});
