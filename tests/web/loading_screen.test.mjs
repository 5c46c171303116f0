// The loading screen on a slow phone link (DevTools throttling): painted with the page, its bar
// fed by the program's download and then the start-up steps, replaced by the game's first frame.
import assert from "node:assert/strict";
import { describe, test } from "node:test";
import { openBrowser, serveSite, waitForFirstFrame } from "./browser.mjs";
import { throttle, visitTimes } from "./throttle.mjs";

describe("the loading screen", () => {
  test("shows at once on a slow link, fills with the download and the start-up, and gives way to the game", async () => {
    const site = await serveSite();
    const browser = await openBrowser();
    try {
      const { page } = browser;
      // Every width the bar takes, with the time, and whether the screen shows.
      await page.addInitScript(() => {
        window.loadingBar = [];
        new MutationObserver(() => {
          const fill = document.getElementById("loading-fill");
          if (fill) window.loadingBar.push({ width: parseFloat(fill.style.width) || 0, at: performance.now() });
        }).observe(document, { subtree: true, attributes: true, attributeFilter: ["style"] });
      });
      await throttle(page);
      await page.goto(site.url, { waitUntil: "commit" });
      await page.waitForSelector("#loading", { state: "visible", timeout: 10000 });
      assert.equal(await page.evaluate(() => window.ballsortFirstFrame), undefined, "the game was there before the loading screen");
      assert.equal(await page.textContent("#loading-title"), "Ball Sort 3D");
      await waitForFirstFrame(page, 120000);
      await page.waitForSelector("#loading", { state: "hidden", timeout: 10000 });

      const times = await visitTimes(page);
      const bar = await page.evaluate(() => window.loadingBar);
      assert.ok(times.loadingPainted !== null && times.loadingPainted < times.firstFrame, JSON.stringify(times));
      const widths = bar.map((b) => b.width);
      assert.deepEqual(widths, [...widths].sort((a, b) => a - b), "the bar went back");
      const downloading = widths.filter((w) => w > 2 && w < 85);
      assert.ok(new Set(downloading).size >= 3, `the download moved the bar only to ${widths}`);
      assert.deepEqual(times.steps.map((s) => s.step), ["Loading", "Starting", "Setting up the board"]);
      assert.ok(times.steps.every((s) => s.at <= times.firstFrame));
    } finally {
      await browser.close();
      await site.close();
    }
  });
});
