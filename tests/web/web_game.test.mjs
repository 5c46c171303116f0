// The browser build end to end: the real page in Debian's chromium, a phone-sized touch screen
// (390 x 844 CSS pixels at device scale 3), the game's console, local storage, real pixels.
import assert from "node:assert/strict";
import { cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { after, before, describe, test } from "node:test";
import { startServer } from "../../web/serve.mjs";
import { serveSite, siteDir, storage, visitAsReturningPlayer, waitForFirstFrame, waitFrames, waitGameSeconds, withBrowser } from "./browser.mjs";
import { countHue, decodePng, topBall } from "./pixels.mjs";
import { tapButton, until } from "./player.mjs";

let site;
before(async () => {
  site = await serveSite();
});
after(async () => {
  await site.close();
});

async function picture(page) {
  return decodePng(await page.screenshot({ type: "png" }));
}

// Presses (taps by default) the topmost non-blue ball of the first level and says where it was.
// At full frame rate a few frames after the start can come before the board is drawn: the picture
// is taken again until the board shows.
async function pressTopBall(page, press = (p, x, y) => p.touchscreen.tap(x, y)) {
  let before = await picture(page), ball = topBall(before);
  for (const deadline = Date.now() + 10000; !ball && Date.now() < deadline; ball = topBall(before)) {
    await page.waitForTimeout(100);
    before = await picture(page);
  }
  assert.ok(ball, "no ball found on the floor of the first level");
  const scale = before.width / page.viewportSize().width;
  const x = (ball.box.x0 + ball.box.x1) / 2 / scale, y = (ball.box.y0 + ball.box.y1) / 2 / scale;
  await press(page, x, y);
  return { before, ball, x, y };
}

describe("the game in the browser", () => {
  test("the first visit starts the game without console errors, the canvas at twice its CSS pixels", () =>
    withBrowser({}, async ({ page, errors, said }) => {
      await page.goto(site.url);
      await waitForFirstFrame(page);
      await waitFrames(page, 10);
      assert.deepEqual(errors(), []);
      assert.ok(said("first install done !!"), "the first-run values were not written");
      const canvas = await page.evaluate(() => {
        const c = document.getElementById("canvas");
        return { width: c.width, height: c.height, scrollable: document.scrollingElement.scrollHeight > innerHeight };
      });
      // 390 x 844 CSS pixels at device scale 3, drawn at 2x.
      assert.deepEqual(canvas, { width: 780, height: 1688, scrollable: false });
    }));

  test("on the first visit the tutorial plays by itself and hands over to the completion screen", () =>
    withBrowser({}, async ({ page, errors, said }) => {
      await page.goto(site.url);
      await waitForFirstFrame(page);
      // Six moves of the hand, then the level end on the tutorial's board (about 19 s of game time).
      await page.waitForFunction(() => window.ballsortGameTime > 0, null, { timeout: 60000 });
      // Slow software-drawn frames make each delayed step a little late, so wait for the level end
      // itself, for up to 40 s of game time.
      for (let waited = 0; waited < 40 && !said("level_0 ,time:"); ++waited) await waitGameSeconds(page, 1, 60000);
      assert.ok(said("Animation done !"), "the tutorial's hand never started");
      assert.ok(said("level_0 ,time:"), "the tutorial did not end the level");
      // The completion screen comes up and, after its reward bar, shows its next-level button.
      await waitGameSeconds(page, 4, 120000);
      assert.ok(said("EnableNextLevelButton triggered"), "the completion screen never offered the next level");
      assert.deepEqual(errors(), []);
      const stored = await storage(page);
      assert.equal(stored["ballsort/tutorial_done"], "1");
      assert.equal(stored["ballsort/level"], "0", "the tutorial is not a level of its own");
    }));

  for (const { input, device, press } of [
    { input: "a tap on the phone's touch screen", device: undefined, press: (page, x, y) => page.touchscreen.tap(x, y) },
    { input: "a click in a desktop browser", device: { viewport: { width: 540, height: 960 }, deviceScaleFactor: 1 },
      press: (page, x, y) => page.mouse.click(x, y) },
  ]) {
    test(`${input} on a tube lifts its top ball above it`, () =>
      withBrowser({ device }, async ({ page, errors }) => {
        await visitAsReturningPlayer(page, site.url);
        await waitFrames(page, 5);
        const { before, ball } = await pressTopBall(page, press);
        await waitGameSeconds(page, 0.5);
        const lifted = await picture(page);
        // Above the ball's old place, in its own column, its colour appears only once it is lifted.
        const above = { x0: ball.box.x0, x1: ball.box.x1, y0: 0, y1: ball.box.y0 - 4 };
        const ballPixels = (ball.box.x1 - ball.box.x0) * (ball.box.y1 - ball.box.y0);
        assert.ok(countHue(before, ball.hue, above) < ballPixels * 0.05, "the ball's colour was above it before the press");
        assert.ok(countHue(lifted, ball.hue, above) > ballPixels * 0.3, "no ball was lifted above the tube");
        assert.deepEqual(errors(), []);
      }));
  }

  test("the themes screen shows the pictures of the themes in use, drawn from their meshes", () =>
    withBrowser({}, async ({ page, errors }) => {
      await visitAsReturningPlayer(page, site.url);
      await tapButton(page, "themesButton");
      const themes = await until(page, "the themes screen", (s) => s.active.UiThemes && s.buttons.some((b) => b.name === "BallButton_0"));
      await waitFrames(page, 2);
      const shot = await picture(page);
      const scale = shot.width / page.viewportSize().width;
      const tile = themes.buttons.find((b) => b.name === "BallButton_0");
      const box = { x0: Math.round((tile.x - tile.w / 2) * scale), x1: Math.round((tile.x + tile.w / 2) * scale),
        y0: Math.round((tile.y - tile.h / 2) * scale), y1: Math.round((tile.y + tile.h / 2) * scale) };
      // The first ball theme's picture: a red ball filling a good part of its button.
      const red = countHue(shot, 0, box), all = (box.x1 - box.x0 + 1) * (box.y1 - box.y0 + 1);
      assert.ok(red > all * 0.1, `${red} of ${all} pixels of the ball theme's button are red`);
      assert.deepEqual(errors(), []);
    }));

  test("progress written by the game survives a reload", () =>
    withBrowser({}, async ({ page, consoleLines, said }) => {
      await page.goto(site.url);
      await waitForFirstFrame(page);
      await waitFrames(page, 5);
      const first = await storage(page);
      assert.equal(first["ballsort/installed"], "1");
      assert.equal(first["ballsort/tutorial_done"], "1", "the game marks the tutorial as started");
      consoleLines.length = 0;
      await page.reload();
      await waitForFirstFrame(page);
      await waitFrames(page, 5);
      assert.ok(!said("first install done !!"), "the first-run values were written again");
      assert.ok(said("Load Level 0"), "the second visit did not go on to the first level");
      // Each visit counts itself for the analytics keys; the rest is as the first visit left it.
      const { "ballsort.analytics": queueBefore, "ballsort/analytics_runs": runsBefore, ...prefsBefore } = first;
      const { "ballsort.analytics": queueAfter, "ballsort/analytics_runs": runsAfter, ...prefsAfter } = await storage(page);
      assert.deepEqual(prefsAfter, prefsBefore);
      assert.deepEqual([runsBefore, runsAfter], ["1", "2"]);
      // The analytics queue is kept in the page's storage too (rows as ClickHouse takes them), and
      // each visit adds its login.
      const logins = (queue) => JSON.parse(queue || "[]").filter((row) => JSON.parse(row).event === "login").length;
      assert.equal(logins(queueAfter), logins(queueBefore) + 1, queueAfter);
    }));

  test("a damaged stored entry is kept aside, never over an earlier copy, and the game starts", () =>
    withBrowser({}, async ({ page, consoleLines, said }) => {
      await visitAsReturningPlayer(page, site.url, { level: 4 });
      await page.evaluate(() => {
        localStorage.setItem("ballsort-damaged/user_coin", "kept from before");
        localStorage.setItem("ballsort/user_coin", "12 coins");
        localStorage.setItem("ballsort/level", "99999999999");  // beyond 32 bits
      });
      consoleLines.length = 0;
      await page.reload();
      await waitForFirstFrame(page);
      await waitFrames(page, 5);
      const stored = await storage(page);
      assert.equal(stored["ballsort-damaged/user_coin"], "kept from before");
      assert.equal(stored["ballsort-damaged/user_coin.2"], "12 coins");
      assert.equal(stored["ballsort-damaged/level"], "99999999999");
      assert.equal(stored["ballsort/user_coin"], undefined);
      assert.equal(stored["ballsort/level"], undefined);
      const damaged = consoleLines.filter((l) => l.type === "error" && l.text.includes("is damaged"));
      assert.equal(damaged.length, 2, JSON.stringify(consoleLines));
      assert.ok(said("Load Level 0"), "the game did not start on its default level");
    }));

  for (const { vibration, expected } of [
    { vibration: 1, expected: [8, 4] },  // the lift (Special_2), then the landing (Special_1)
    { vibration: 0, expected: [] },
  ]) {
    test(`vibration ${vibration ? "on" : "off"}: a lift and a drop reach navigator.vibrate as ${JSON.stringify(expected)}`, () =>
      withBrowser({}, async ({ page, context }) => {
        await context.addInitScript(() => {
          window.vibrations = [];
          Object.defineProperty(Navigator.prototype, "vibrate", {
            configurable: true,
            value: (pattern) => {
              window.vibrations.push(pattern);
              return true;
            },
          });
        });
        await visitAsReturningPlayer(page, site.url, { extra: { vibration } });
        await waitFrames(page, 5);
        const { x, y } = await pressTopBall(page);
        await waitGameSeconds(page, 0.4);
        await page.touchscreen.tap(x, y);  // back onto its own tube
        await waitGameSeconds(page, 0.6);
        assert.deepEqual(await page.evaluate(() => window.vibrations), expected);
      }));
  }

  test("while the page is hidden the game takes no steps", () =>
    withBrowser({}, async ({ page }) => {
      await page.goto(site.url);
      await waitForFirstFrame(page);
      await waitFrames(page, 3);
      const setHidden = (hidden) =>
        page.evaluate((hidden) => {
          Object.defineProperty(document, "hidden", { configurable: true, get: () => hidden });
          Object.defineProperty(document, "visibilityState", { configurable: true, get: () => (hidden ? "hidden" : "visible") });
          document.dispatchEvent(new Event("visibilitychange"));
        }, hidden);
      const clock = () => page.evaluate(() => ({ steps: window.ballsortFrameWork.length, time: window.ballsortGameTime }));
      await setHidden(true);
      const hiddenAt = await clock();
      await page.waitForTimeout(1500);
      assert.deepEqual(await clock(), hiddenAt, "the game stepped while the page was hidden");
      await setHidden(false);
      await waitFrames(page, 3);
    }));

  test("after the first visit the game starts with the network cut (service worker)", () =>
    withBrowser({}, async ({ page, errors }) => {
      const own = await serveSite();
      try {
        await page.goto(own.url);
        await waitForFirstFrame(page);
        await page.evaluate(async () => {
          await navigator.serviceWorker.ready;
          if (!navigator.serviceWorker.controller)
            await new Promise((r) => navigator.serviceWorker.addEventListener("controllerchange", r, { once: true }));
        });
      } finally {
        await own.close();
      }
      await page.reload();
      await waitForFirstFrame(page);
      await waitFrames(page, 5);
      assert.deepEqual(errors(), []);
      assert.equal(await page.evaluate(() => navigator.onLine !== undefined && !!navigator.serviceWorker.controller), true);
    }));

  test("a new build is fetched in the background and starts on the next visit", () =>
    withBrowser({}, async ({ page }) => {
      const copy = mkdtempSync(path.join(tmpdir(), "ballsort-site-"));
      cpSync(siteDir, copy, { recursive: true });
      const server = await startServer(copy, 0);
      const url = `http://127.0.0.1:${server.address().port}/`;
      const controlled = () =>
        page.evaluate(async () => {
          await navigator.serviceWorker.ready;
          if (!navigator.serviceWorker.controller)
            await new Promise((r) => navigator.serviceWorker.addEventListener("controllerchange", r, { once: true }));
        });
      try {
        await page.goto(url);
        await waitForFirstFrame(page);
        await controlled();
        // The next build: a changed page, and the service worker naming it.
        const index = path.join(copy, "index.html"), worker = path.join(copy, "sw.js");
        writeFileSync(index, readFileSync(index, "utf8").replace("<title>", '<meta name="build" content="next">\n<title>'));
        writeFileSync(worker, readFileSync(worker, "utf8").replace(/ballsort-[0-9a-f]+/, "ballsort-next"));
        await page.reload();  // this visit still runs the cached build, and finds the new one
        await waitForFirstFrame(page);
        assert.equal(await page.$('meta[name="build"]'), null, "the new build replaced the running visit's page");
        // Installed and in charge once the old build's cache is gone.
        await page.evaluate(() => navigator.serviceWorker.getRegistration().then((r) => r && r.update()));
        // (Polled from here: waitForFunction takes the promise of an async check as true at once.)
        for (const deadline = Date.now() + 30000; (await page.evaluate(() => caches.keys())).join() !== "ballsort-next";) {
          assert.ok(Date.now() < deadline, "the old build's cache was never removed");
          await page.waitForTimeout(200);
        }
        await page.reload();
        await waitForFirstFrame(page);
        assert.notEqual(await page.$('meta[name="build"]'), null, "the next visit did not start the new build");
        assert.deepEqual(await page.evaluate(() => caches.keys()), ["ballsort-next"]);
      } finally {
        await new Promise((r) => server.close(r));
        rmSync(copy, { recursive: true, force: true });
      }
    }));

  test("without WebGL 2 the page says so instead of the game", () =>
    withBrowser({ extraFlags: ["--disable-webgl2"] }, async ({ page }) => {
      await page.goto(site.url);
      await page.waitForSelector("#message:not([hidden])", { timeout: 30000 });
      assert.match(await page.textContent("#message"), /needs WebGL 2/);
      assert.equal(await page.isVisible("#canvas"), false);
    }));
});
