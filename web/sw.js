// The page's service worker: after the first visit it keeps the game's files in a cache of this
// build's own, so the page loads and plays with no server. web/page_files.py writes it into the
// build with the hash of every file it keeps: a new build is a new worker, which the browser finds
// on a visit and installs beside the one at work; the page says when it waits.
"use strict";

const BUILD = "@BUILD@";
// Each file of the page by its name beside this one, with the SHA-256 of its bytes.
const FILES = @FILES@;
// One cache a build; the scope in its name, so builds at two places of one site leave each other's be.
const PREFIX = "driftle " + self.registration.scope + " ";
const CACHE = PREFIX + BUILD;

function hex(buffer) {
  return Array.from(new Uint8Array(buffer), (byte) => byte.toString(16).padStart(2, "0")).join("");
}

// Every file fetched again (the browser's own cache may answer that it is unchanged) and checked
// against its hash. A server caught half-way through taking a new build gives files of two: this
// worker is then not installed, the one at work keeps its own, and the next visit tries again.
async function keepAll() {
  const fetched = await Promise.all(Object.entries(FILES).map(async ([name, hash]) => {
    const response = await fetch(new Request(name, { cache: "no-cache" }));
    if (!response.ok) throw new Error(name + ": " + response.status + " " + response.statusText);
    const bytes = await response.arrayBuffer();
    if (hex(await crypto.subtle.digest("SHA-256", bytes)) !== hash) throw new Error(name + " is not of build " + BUILD);
    const type = response.headers.get("Content-Type");
    return [name, new Response(bytes, { headers: type ? { "Content-Type": type } : {} })];
  }));
  await caches.delete(CACHE);  // what an install that failed half-way left
  const cache = await caches.open(CACHE);
  try {
    for (const [name, response] of fetched) await cache.put(name, response);
  } catch (error) {
    await caches.delete(CACHE);
    throw error;
  }
}

self.addEventListener("install", (event) => event.waitUntil(keepAll()));

// The builds before this one go: no page is left that loaded them.
self.addEventListener("activate", (event) => event.waitUntil((async () => {
  for (const name of await caches.keys()) {
    if (name.startsWith(PREFIX) && name !== CACHE) await caches.delete(name);
  }
})()));

// Asked by the worker at work (see handOver): this one takes the page's next load.
self.addEventListener("message", (event) => {
  if (event.data === "take over") self.skipWaiting();
});

// The name of a file this worker keeps that the address asks for, or null; the page itself is
// index.html, whatever its query, and so is the folder it is in.
function nameOf(address, navigating) {
  const url = new URL(address);
  const scope = new URL(self.registration.scope);
  if (url.origin !== scope.origin || !url.pathname.startsWith(scope.pathname)) return null;
  let name = decodeURIComponent(url.pathname.slice(scope.pathname.length));
  if (name === "" && navigating) name = "index.html";
  return Object.prototype.hasOwnProperty.call(FILES, name) ? name : null;
}

// A newer build waits until no page uses this one, and a reload never gets there: the page going
// and the one coming overlap. So when the game is open in this tab alone, its next page is a
// blank one while the newer worker takes over, which then loads the page again from it.
async function handOver() {
  const waiting = self.registration.waiting;
  if (!waiting) return false;
  const pages = await self.clients.matchAll({ type: "window" });
  if (pages.length > 1) return false;
  waiting.postMessage("take over");
  return true;
}

const BLANK = "<!doctype html><meta charset=\"utf-8\"><title>Driftle</title><body style=\"background:#000\">" +
  "<script>navigator.serviceWorker.addEventListener(\"controllerchange\", () => location.reload());" +
  " setTimeout(() => location.reload(), 500);</script>";

async function answer(request, name) {
  if (request.mode === "navigate" && await handOver()) {
    return new Response(BLANK, { headers: { "Content-Type": "text/html; charset=utf-8", "Cache-Control": "no-store" } });
  }
  const kept = await (await caches.open(CACHE)).match(name);
  return kept || fetch(request);
}

// What is not the page's own goes to the network as ever.
self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET") return;
  const name = nameOf(request.url, request.mode === "navigate");
  if (name !== null) event.respondWith(answer(request, name));
});
