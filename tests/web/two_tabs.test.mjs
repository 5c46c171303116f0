// Two tabs of one browser share the game's local storage: one plays, the other offers to take the
// game over, and the tab the game leaves stores nothing more (else the two overwrite each other's
// progress, as a balance that went from 400 back to 700 after a purchase once showed).
import assert from "node:assert/strict";
import { after, before, describe, test } from "node:test";
import { openBrowser, serveSite, storage, visitAsReturningPlayer, waitForFirstFrame, waitFrames, waitGameSeconds } from "./browser.mjs";
import { probe, tapButton, until } from "./player.mjs";

let site;
before(async () => {
  site = await serveSite();
});
after(async () => {
  await site.close();
});

// The game's own entries (the analytics queue aside).
const progress = async (page) => Object.fromEntries(Object.entries(await storage(page)).filter(([k]) => k.startsWith("ballsort/")));

const panel = (page) =>
  page.evaluate(() => {
    const box = document.getElementById("elsewhere");
    return box.hidden ? null : { title: document.getElementById("elsewhere-title").textContent,
      button: document.getElementById("take-over").textContent, canvas: document.getElementById("canvas").style.display };
  });

async function waitForPanel(page, title) {
  await page.waitForFunction((t) => document.getElementById("elsewhere-title").textContent === t &&
    !document.getElementById("elsewhere").hidden, title, { timeout: 30000 });
  return panel(page);
}

// A tab of its own in the browser's context, with its console lines.
async function openTab(context, url) {
  const page = await context.newPage();
  const lines = [];
  page.on("console", (m) => lines.push(m.text()));
  if (url) await page.goto(url);
  return { page, said: (text) => lines.some((l) => l.includes(text)) };
}

describe("one game per browser", () => {
  // Without Web Locks a busy playing tab may answer the new one late, after the new tab's game
  // has started: the new tab stops it again, so there only its panel is certain.
  for (const { mode, hideWebLocks, waitsUnstarted, startsWhenFreed } of [
    { mode: "with Web Locks", hideWebLocks: false, waitsUnstarted: true, startsWhenFreed: true },
    { mode: "without Web Locks (the tabs' broadcast channel decides)", hideWebLocks: true, waitsUnstarted: false, startsWhenFreed: false },
  ]) {
    test(`${mode}: a second tab waits, takes the game over with the first tab's progress, and the first stops storing`, async () => {
      const browser = await openBrowser();
      try {
        const { context, page: first, said: firstSaid } = browser;
        if (hideWebLocks)
          await context.addInitScript(() => Object.defineProperty(Navigator.prototype, "locks", { configurable: true, get: () => undefined }));
        await visitAsReturningPlayer(first, site.url, { extra: { user_coin: 1000 } });
        assert.equal(await panel(first), null, "the only tab does not play");

        const second = await openTab(context, site.url);
        assert.deepEqual(await waitForPanel(second.page, "The game is open in another tab"),
          { title: "The game is open in another tab", button: "Play here", canvas: "none" });
        await waitFrames(first, 5);
        if (waitsUnstarted)
          assert.equal(await second.page.evaluate(() => window.ballsortFirstFrame), undefined, "the waiting tab started a game");

        // A random theme in the first tab: 300 coins paid at the tap, then the draw's animation.
        await tapButton(first, "themesButton");
        await until(first, "the themes screen", (s) => s.active.UiThemes);
        await tapButton(first, "RandomBallButton");
        for (const deadline = Date.now() + 30000; (await storage(first))["ballsort/user_coin"] !== "700";) {
          assert.ok(Date.now() < deadline, "the first tab did not store the payment");
          await first.waitForTimeout(50);
        }

        // Taken over in the middle of the draw: the second tab plays from what the first stored.
        await second.page.click("#take-over");
        await waitForFirstFrame(second.page);
        const taken = await until(second.page, "the second tab's game", (s) => s.GameManager && s.level);
        assert.equal(taken.GameManager.user_coin, 700);
        assert.deepEqual(await waitForPanel(first, "The game moved to another tab"),
          { title: "The game moved to another tab", button: "Play here", canvas: "none" });
        const atTakeOver = await progress(second.page);
        assert.equal(atTakeOver["ballsort/user_coin"], "700");
        // The draw's end would come 2.6 s of game time after the tap: the first tab stores nothing of it.
        await waitGameSeconds(second.page, 4);
        assert.deepEqual(await progress(second.page), atTakeOver, "the first tab wrote after the take-over");
        assert.ok(!firstSaid("change Theme : "), "the first tab's game went on after the take-over");

        // "Play here" in the tab the game left brings it back there, again with the stored progress.
        await first.click("#take-over");
        await waitForFirstFrame(first);
        assert.equal((await until(first, "the first tab's game again", (s) => s.GameManager)).GameManager.user_coin, 700);
        await waitForPanel(second.page, "The game moved to another tab");
        assert.equal(await panel(first), null);

        if (startsWhenFreed) {
          // A tab waiting while the playing one closes starts by itself.
          const third = await openTab(context, site.url);
          await waitForPanel(third.page, "The game is open in another tab");
          await first.close();
          await waitForFirstFrame(third.page);
          assert.equal((await probe(third.page)).GameManager.user_coin, 700);
        }
      } finally {
        await browser.close();
      }
    });
  }
});
