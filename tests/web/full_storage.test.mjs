// A browser whose local storage is full: the game's writes wait in memory, the game is told why
// (the play screen's notice reads it), a batch is stored whole or not at all, and the waiting
// writes land by themselves once there is room again.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";
import { openBrowser, serveSite, storage, waitForFirstFrame, waitFrames } from "./browser.mjs";
import { until } from "./player.mjs";

let site;
before(async () => {
  site = await serveSite();
});
after(async () => {
  await site.close();
});

// Fills the origin's local storage to its quota with entries under "filler/", biggest first,
// leaving room for about 80 characters: a few of the first-run values, not all of them.
async function fillStorage(page) {
  return page.evaluate(() => {
    localStorage.setItem("filler/room", "x".repeat(60));
    let count = 0;
    for (let size = 1 << 20; size >= 1; size = Math.floor(size / 2)) {
      for (;;) {
        try {
          localStorage.setItem("filler/" + count, "x".repeat(size));
          ++count;
        } catch {
          break;
        }
      }
    }
    localStorage.removeItem("filler/room");
    return count;
  });
}

const gameEntries = (stored) => Object.keys(stored).filter((k) => k.startsWith("ballsort/"));

test("on a full storage the game says why progress is not saved, stores nothing half, and saves once there is room", async () => {
  const browser = await openBrowser();
  try {
    const { page, said } = browser;
    // Any page of the site's origin reaches its storage; this one does not start the game.
    await page.goto(site.url + "no-game-here");
    assert.ok((await fillStorage(page)) > 0);

    // The first visit's values are one batch: none of it fits, so none of it is stored.
    await page.goto(site.url);
    await waitForFirstFrame(page);
    await waitFrames(page, 5);
    const full = await until(page, "the reason progress is not saved", (s) => s.save_problem !== "");
    assert.equal(full.save_problem, "the browser's storage is full");
    assert.deepEqual(gameEntries(await storage(page)), [], "part of the first-run values was stored");
    assert.ok(said("the browser's storage is full"), "the console did not say why");

    // Room again: the frame loop stores the waiting values with no action of the player's.
    await page.evaluate(() => {
      for (const k of Object.keys(localStorage)) if (k.startsWith("filler/")) localStorage.removeItem(k);
    });
    const saved = await until(page, "the waiting writes to be stored", (s) => s.save_problem === "", { timeout: 10000 });
    assert.equal(saved.save_problem, "");
    const stored = await storage(page);
    for (const [key, value] of Object.entries({ installed: "1", user_coin: "10", level: "0", tutorial_done: "1", ball_0: "1", bucket_0: "1" }))
      assert.equal(stored["ballsort/" + key], value, `ballsort/${key}`);
  } finally {
    await browser.close();
  }
});
