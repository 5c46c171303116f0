// Frames only as often as the picture needs, in the real page: an idle board draws at most 30
// frames a second (the water and the shine), a lifted ball brings every animation frame back, a
// still backdrop draws none until a tap (which starts the move on the next frame), and on slow
// frames the 3D scene's resolution steps down and back up while the canvas, and so the UI, keeps
// its full size.
import assert from "node:assert/strict";
import { after, before, describe, test } from "node:test";
import { openBrowser, serveSite, visitAsReturningPlayer, waitGameSeconds } from "./browser.mjs";
import { until } from "./player.mjs";

// A small canvas, so that software-drawn frames keep up with a 60 Hz display.
const SMALL_PHONE = { viewport: { width: 270, height: 480 }, deviceScaleFactor: 1, hasTouch: true, isMobile: true };

let site;
before(async () => {
  site = await serveSite();
});
after(async () => {
  await site.close();
});

async function withIdleBoard(query, body) {
  const browser = await openBrowser({ device: SMALL_PHONE });
  try {
    const { page } = browser;
    await visitAsReturningPlayer(page, site.url + query, { level: 4 });
    await until(page, "the board", (s) => s.level && s.level.buckets.every((b) => b.tap) && !s.held);
    await waitGameSeconds(page, 2);  // the start's own animations are over
    await body(page);
    assert.deepEqual(browser.errors(), []);
  } finally {
    await browser.close();
  }
}

// Frames drawn per second over `ms` of the page's clock.
async function framesPerSecond(page, ms) {
  return page.evaluate(async (ms) => {
    const first = window.ballsortFramesDrawn;
    const started = performance.now();
    await new Promise((r) => setTimeout(r, ms));
    return ((window.ballsortFramesDrawn - first) * 1000) / (performance.now() - started);
  }, ms);
}

// The share of the page's animation frames over `ms` that the game drew: a loaded machine slows
// both alike, so every frame drawn reads 1 however slowly they come.
const drawnShare = (page, ms) =>
  page.evaluate(async (ms) => {
    let ticks = 0;
    const first = window.ballsortFramesDrawn, started = performance.now();
    await new Promise((done) => {
      const tick = () => (++ticks, performance.now() - started < ms ? requestAnimationFrame(tick) : done());
      requestAnimationFrame(tick);
    });
    return { share: (window.ballsortFramesDrawn - first) / ticks, rate: (ticks * 1000) / (performance.now() - started) };
  }, ms);

const tapBucket = async (page, index) => {
  const state = await page.evaluate(() => window.ballsortProbe());
  const { x, y } = state.level.buckets[index].tap;
  await page.touchscreen.tap(x, y);
};

describe("frames as the picture needs them", () => {
  test("an idle board draws at most 30 frames a second and a lifted ball every display frame", () =>
    withIdleBoard("", async (page) => {
      const idle = await framesPerSecond(page, 3000);
      assert.ok(idle <= 31, `an idle board drew ${idle.toFixed(1)} frames a second`);
      assert.ok(idle >= 10, `the water is still drawn on an idle board (${idle.toFixed(1)} frames a second)`);
      const quiet = await drawnShare(page, 1500);
      // Every other one at 60 Hz; animation frames that a loaded machine slows below 40 a second
      // are all drawn (each is more than 1/30 s after the last).
      if (quiet.rate >= 50)
        assert.ok(quiet.share <= 0.6, `an idle board drew ${(quiet.share * 100).toFixed(0)} % of ${quiet.rate.toFixed(0)} animation frames a second`);
      const from = (await page.evaluate(() => window.ballsortProbe())).level.buckets.findIndex((b) => b.balls.length > 0);
      await tapBucket(page, from);
      await until(page, "the lifted ball", (s) => s.held);
      const lifted = await drawnShare(page, 1500);
      assert.ok(lifted.share >= 0.9, `a lifted ball drew ${(lifted.share * 100).toFixed(0)} % of ${lifted.rate.toFixed(0)} animation frames a second`);
    }));

  test("with a still backdrop an idle board draws no frames, and a tap starts the move at once", () =>
    withIdleBoard("", async (page) => {
      await page.evaluate(() => window.ballsortTestHooks.setBackdropStill(true));
      await page.waitForTimeout(300);
      assert.equal(await framesPerSecond(page, 2000), 0);
      const before = await page.evaluate(() => ({ frames: window.ballsortFramesDrawn, probe: window.ballsortProbe() }));
      const from = before.probe.level.buckets.findIndex((b) => b.balls.length > 0);
      const t0 = await page.evaluate(() => performance.now());
      await tapBucket(page, from);
      const state = await until(page, "the lifted ball", (s) => s.held, { interval: 10 });
      const after = await page.evaluate(() => ({ frames: window.ballsortFramesDrawn, now: performance.now() }));
      assert.ok(after.frames > before.frames, "the tap drew no frame");
      assert.ok(state.t > before.probe.t, "the tap's frame did not step the game");
      assert.ok(after.now - t0 < 1000, `the move began ${(after.now - t0).toFixed(0)} ms after the tap`);
    }));

  test("slow frames lower the scene's resolution step by step and fast ones bring it back; the canvas keeps its size", () =>
    withIdleBoard("", async (page) => {
      const full = () => window.ballsortSceneSize[0] === 270 && window.ballsortSceneSize[1] === 480;
      // A loaded machine may have stepped down already: fast frames first.
      await page.evaluate(() => window.ballsortTestHooks.forceFrameMs(10));
      await page.waitForFunction(full, null, { timeout: 60000 });
      await page.evaluate(() => window.ballsortTestHooks.forceFrameMs(30));
      await page.waitForFunction(() => window.ballsortSceneSize[0] < 270, null, { timeout: 20000 });
      const [w, h] = await page.evaluate(() => window.ballsortSceneSize);
      assert.ok(w >= 270 * 0.84 && Math.abs(w / h - 270 / 480) < 0.02, `one step down: the scene at ${w}x${h}`);
      await page.waitForFunction(() => window.ballsortSceneSize[0] <= 270 * 0.56, null, { timeout: 20000 });
      assert.equal(await page.evaluate(() => document.getElementById("canvas").width), 270);
      await page.evaluate(() => window.ballsortTestHooks.forceFrameMs(10));
      await page.waitForFunction(full, null, { timeout: 60000 });
    }));

  test("?resolution=fixed keeps the scene at the canvas's resolution however slow the frames", () =>
    withIdleBoard("?resolution=fixed", async (page) => {
      await page.evaluate(() => window.ballsortTestHooks.forceFrameMs(30));
      const first = await page.evaluate(() => window.ballsortFramesDrawn);
      await page.waitForFunction((n) => window.ballsortFramesDrawn >= n + 60, first, { timeout: 20000 });
      assert.deepEqual(await page.evaluate(() => window.ballsortSceneSize), [270, 480]);
    }));
});
