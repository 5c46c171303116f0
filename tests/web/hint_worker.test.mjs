// The hint's search in the browser: a Web Worker of its own (ballsort_hints.HASH.js), started after
// the game's first frame, proves hints from a hard board (and the par of a level that is not
// shipped) without holding up a frame; where the
// worker cannot run, the search runs in the frame as it did before, and the page says so once.
// A small canvas keeps the software-drawn frames short, so that a frame held up by a search shows.
import assert from "node:assert/strict";
import { after, before, describe, test } from "node:test";
import { serveSite, visitAsReturningPlayer, withBrowser } from "./browser.mjs";
import { playMove, tapButton, until } from "./player.mjs";

const SMALL = { viewport: { width: 270, height: 480 }, deviceScaleFactor: 1, hasTouch: true, isMobile: true };
const FALLBACK_LINE = "The hint worker is not available";
// Proven on the page's thread, a hint from a hard board would hold one frame for the whole proof
// (over a second in WebAssembly); a drawn frame of this small canvas takes a few milliseconds, and about a
// hundred when the machine is busy with other browsers.
const LONG_FRAME_MS = 250;

let site;
before(async () => {
  site = await serveSite();
});
after(async () => {
  await site.close();
});

// Watches the frames in the page from the worker's start until the hint is shown: the frame
// index from which the worker was running, and every frame's step and draw time.
const hintWatch = (page) =>
  page.evaluate(() => new Promise((done) => {
    let readyAt = -1;
    const tick = () => {
      if (readyAt < 0 && window.ballsortHintsState === "worker") readyAt = window.ballsortFrameWork.length;
      const play = window.ballsortProbe().play;
      if (play && play.hint) done({ readyAt, hint: play.hint, work: [...window.ballsortFrameWork] });
      else requestAnimationFrame(tick);
    };
    tick();
  }));

describe("the hint's search in a Web Worker", () => {
  test("a hint off level 600's shipped path comes from the worker, with no frame held up while it searches", async () => {
    await withBrowser({ device: SMALL }, async ({ page, said }) => {
      await visitAsReturningPlayer(page, site.url, { level: 599 });
      // The level's par and the hints along its shipped solution are known without a search.
      const start = await until(page, "level 600 and its par", (s) => s.level && s.play && s.play.par !== null &&
        s.level.buckets.every((b) => b.tap));
      assert.equal(start.play.par, 40);
      // The shipped solution starts 7 -> 12; the same ball put in the other empty tube leaves every
      // known path, so the hint is searched (about 0.7 s natively; an in-frame search gives up at 90 ms).
      await playMove(page, [7, 13]);
      await tapButton(page, "hintButton");
      const watched = await Promise.race([hintWatch(page),
        new Promise((_, fail) => setTimeout(() => fail(new Error("no hint was proven in 60 s")), 60000))]);
      assert.ok(watched.hint.from !== watched.hint.to);
      assert.equal(await page.evaluate(() => window.ballsortHintsState), "worker");
      assert.equal(await page.evaluate(() => window.ballsortHintsAnswered), 1);
      // The level's first frames build its meshes and compile its shaders (long in software,
      // with or without a search); the frames after them, while the worker searched, stay short.
      assert.ok(watched.readyAt >= 0, "the worker was not ready before the hint");
      const searching = watched.work.slice(Math.max(watched.readyAt, 5));
      assert.ok(searching.length > 10, `only ${searching.length} frames while the worker searched`);
      assert.deepEqual(searching.filter((ms) => ms > LONG_FRAME_MS), [], `frames over ${LONG_FRAME_MS} ms while the worker searched`);
      assert.ok(!said(FALLBACK_LINE));
    });
  });

  // A browser without Worker, a worker script the server cannot send, a worker whose program
  // cannot be fetched (it stops at its start): each time the search runs in the frame.
  const cases = [
    { name: "no Worker in this browser", init: () => { delete window.Worker; }, why: "this browser cannot start it" },
    { name: "the worker's script not found", route: /ballsort_hints\.[0-9a-f]{12}\.js$/, why: "its files could not be loaded" },
    { name: "the worker's program not found", route: /ballsort_hints\.[0-9a-f]{12}\.wasm$/, why: "its program stopped" },
  ];
  for (const { name, init, route, why } of cases) {
    test(`fallback: ${name}`, async () => {
      // No service worker: each fetch reaches the network, where the route refuses it.
      await withBrowser({ device: SMALL, contextOptions: { serviceWorkers: "block" } }, async ({ page, context, consoleLines }) => {
        if (init) await context.addInitScript(init);
        if (route) await context.route(route, (r) => r.fulfill({ status: 404, body: "" }));
        await visitAsReturningPlayer(page, site.url, { level: 1 });
        await until(page, "level 2", (s) => s.level && s.level.buckets.every((b) => b.tap));
        // Off the shipped path (it starts 1 -> 3), so the hint is searched, here in the frame.
        await playMove(page, [1, 4]);
        await tapButton(page, "hintButton");
        const hinted = await until(page, "the hint, searched in the frame", (s) => s.play && s.play.hint);
        assert.ok(hinted.play.hint.from !== hinted.play.hint.to);
        assert.equal(await page.evaluate(() => window.ballsortHintsState), "in-frame");
        // One line per page (the test's visit loads the page twice).
        await page.waitForTimeout(300);
        const lines = consoleLines.filter((l) => l.text.includes(FALLBACK_LINE));
        assert.ok(lines.length >= 1 && lines.every((l) => l.text.includes(`(${why})`)), JSON.stringify(lines));
        const sinceReload = consoleLines.slice(consoleLines.findLastIndex((l) => l.text.includes("first frame shown")));
        assert.equal(sinceReload.filter((l) => l.text.includes(FALLBACK_LINE)).length, 1);
      });
    });
  }
});
