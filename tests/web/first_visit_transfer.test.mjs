// The first visit's transfer: what goes over the wire (counted at the server, the service worker's
// fetches included) for a fresh browser that plays and installs the game for offline play, and the
// server's choice of the precompressed copies.
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { request } from "node:http";
import path from "node:path";
import { describe, test } from "node:test";
import { openBrowser, serveSite, siteDir, waitForFirstFrame } from "./browser.mjs";
import { decodePng } from "./pixels.mjs";

const FIRST_VISIT_LIMIT = 600 * 1024;

function get(url, headers) {
  return new Promise((resolve, reject) => {
    request(url, { headers }, (response) => {
      let bytes = 0;
      response.on("data", (chunk) => (bytes += chunk.length));
      response.on("end", () => resolve({ status: response.statusCode, headers: response.headers, bytes }));
    }).on("error", reject).end();
  });
}

describe("the first visit's transfer", () => {
  test("a fresh browser plays and goes offline-ready within the byte budget, each file sent once", async () => {
    const answers = [];
    const site = await serveSite({ served: (a) => answers.push(a) });
    const browser = await openBrowser();
    try {
      const { page } = browser;
      await page.goto(site.url);
      await waitForFirstFrame(page);
      // Installed: the worker's cache holds the build and it controls the page.
      await page.evaluate(async () => {
        await navigator.serviceWorker.ready;
        if (!navigator.serviceWorker.controller)
          await new Promise((r) => navigator.serviceWorker.addEventListener("controllerchange", r, { once: true }));
      });
      const cached = await page.evaluate(async () => {
        const cache = await caches.open((await caches.keys())[0]);
        return (await cache.keys()).map((r) => new URL(r.url).pathname);
      });
      assert.ok(cached.some((p) => /\.wasm$/.test(p)), `the worker did not cache the program: ${cached}`);
      // The hint worker's files too, so that hints are proven off the page's thread offline.
      for (const ext of ["js", "wasm"])
        assert.ok(cached.some((p) => new RegExp(`/ballsort_hints\\.[0-9a-f]{12}\\.${ext}$`).test(p)), `no hint worker ${ext} cached: ${cached}`);
      const total = site.bytesSent();
      assert.ok(total <= FIRST_VISIT_LIMIT, `the first visit took ${total} bytes on the wire (at most ${FIRST_VISIT_LIMIT})`);

      const program = answers.filter((a) => /\.(wasm|js)$/.test(a.url) && /ballsort\./.test(a.url));
      assert.ok(program.length >= 2 && program.every((a) => a.encoding === "br"), JSON.stringify(program));
      // A body goes out once per file; the worker's second look at a small file is a 304.
      const bodies = {};
      for (const a of answers.filter((a) => a.status === 200)) {
        const file = a.url === "/" ? "/index.html" : a.url.split("?")[0];
        bodies[file] = (bodies[file] || 0) + 1;
      }
      for (const [file, count] of Object.entries(bodies)) assert.equal(count, 1, `${file} was sent ${count} times`);
      assert.equal(bodies["/icon-192.png"] ?? 1, 1);
    } finally {
      await browser.close();
      await site.close();
    }
  });

  test("the server sends the copy the request accepts, with Vary and the right caching", async () => {
    const site = await serveSite();
    try {
      const page = await get(site.url, {});
      const html = await (await fetch(site.url)).text();
      const wasm = html.match(/href="(ballsort\.[0-9a-f]{12}\.wasm)"/)[1];
      // The plain copy first: the compressed ones are measured against it.
      const cases = [
        { accept: undefined, encoding: undefined },
        { accept: "identity", encoding: undefined },
        { accept: "gzip, deflate, br", encoding: "br" },
        { accept: "gzip", encoding: "gzip" },
        { accept: "br;q=0, gzip;q=0.5", encoding: "gzip" },
        { accept: "*", encoding: "br" },
      ];
      let plainBytes = 0;
      for (const { accept, encoding } of cases) {
        const r = await get(site.url + wasm, accept === undefined ? {} : { "Accept-Encoding": accept });
        assert.equal(r.status, 200);
        assert.equal(r.headers["content-encoding"], encoding, `Accept-Encoding: ${accept}`);
        assert.equal(r.headers["vary"], "Accept-Encoding");
        assert.equal(r.headers["cache-control"], "public, max-age=31536000, immutable");
        assert.equal(Number(r.headers["content-length"]), r.bytes);
        if (!encoding) plainBytes = r.bytes;
        else assert.ok(r.bytes < plainBytes / 4, `${encoding} sent ${r.bytes} of ${plainBytes} bytes`);
      }
      assert.equal(page.headers["cache-control"], "no-cache");
      assert.equal(page.headers["content-type"], "text/html; charset=utf-8");
      // The page again, with the validator it was given: not changed, no body.
      const again = await get(site.url, { "If-None-Match": page.headers.etag });
      assert.equal(again.status, 304);
      assert.equal(again.bytes, 0);
    } finally {
      await site.close();
    }
  });

  test("the maskable icon keeps its artwork inside the middle 80 % circle", () => {
    const manifest = JSON.parse(readFileSync(path.join(siteDir, "manifest.webmanifest"), "utf8"));
    const maskable = manifest.icons.filter((i) => i.purpose.includes("maskable"));
    assert.equal(maskable.length, 1);
    const icon = decodePng(readFileSync(path.join(siteDir, maskable[0].src)));
    const blue = [29, 111, 184];
    const radius = 0.4 * icon.width, c = icon.width / 2;
    let outside = 0, artwork = 0;
    for (let y = 0; y < icon.height; ++y)
      for (let x = 0; x < icon.width; ++x) {
        const at = (y * icon.width + x) * 3;
        const plain = blue.every((v, k) => icon.rgb[at + k] === v);
        if (!plain) ++artwork;
        if (!plain && Math.hypot(x + 0.5 - c, y + 0.5 - c) > radius) ++outside;
      }
    assert.ok(artwork > 0);
    assert.equal(outside, 0, `${outside} artwork pixels outside the safe zone`);
  });
});
