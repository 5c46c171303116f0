// The page on phones: the UI inside the safe area (insets emulated through DevTools), the canvas
// filling the viewport in portrait and landscape with no bars beside it, and a phone turned in the
// middle of a move going on with the game.
import assert from "node:assert/strict";
import { after, before, describe, test } from "node:test";
import { openBrowser, PHONE, serveSite, visitAsReturningPlayer, waitFrames, waitGameSeconds } from "./browser.mjs";
import { probe, until } from "./player.mjs";

const INSETS = { top: 47, bottom: 34, left: 0, right: 0 };

let site;
before(async () => {
  site = await serveSite();
});
after(async () => {
  await site.close();
});

async function withPhone(insets, body) {
  const browser = await openBrowser();
  try {
    if (insets) {
      const cdp = await browser.page.context().newCDPSession(browser.page);
      await cdp.send("Emulation.setSafeAreaInsetsOverride", { insets });
    }
    await body(browser.page);
  } finally {
    await browser.close();
  }
}

// The play screen's buttons once the board is up, in CSS pixels.
async function playButtons(page) {
  await visitAsReturningPlayer(page, site.url, { level: 3 });
  const state = await until(page, "the play screen", (s) => s.level && ["SettingsButton", "restartButton", "themesButton"]
    .every((n) => s.buttons.some((b) => b.name === n)));
  return state.buttons;
}

describe("the page on a phone", () => {
  test("with the status bar and home indicator emulated, every button sits inside the safe area", async () => {
    let plain;
    await withPhone(null, async (page) => {
      plain = await playButtons(page);
    });
    // Without insets the gear is in the status bar's place: the check below can fail.
    const gear = plain.find((b) => b.name === "SettingsButton");
    assert.ok(gear.y - gear.h / 2 < INSETS.top, JSON.stringify(gear));

    await withPhone(INSETS, async (page) => {
      const buttons = await playButtons(page);
      const { height } = PHONE.viewport;
      for (const b of buttons) {
        assert.ok(b.y - b.h / 2 >= INSETS.top - 0.5, `${b.name} reaches into the status bar: ${JSON.stringify(b)}`);
        assert.ok(b.y + b.h / 2 <= height - INSETS.bottom + 0.5, `${b.name} reaches into the home indicator: ${JSON.stringify(b)}`);
      }
      // The scene still runs under the bars: the canvas covers the whole screen.
      const canvas = await page.evaluate(() => document.getElementById("canvas").getBoundingClientRect().toJSON());
      assert.deepEqual([canvas.x, canvas.y, canvas.width, canvas.height], [0, 0, 390, 844]);
    });
  });

  test("turned to landscape in the middle of a move, the canvas fills the screen and the move goes on", async () => {
    await withPhone(null, async (page) => {
      await visitAsReturningPlayer(page, site.url, { level: 3 });
      const board = await until(page, "the board to take taps", (s) => s.level && s.GameManager.isClickAvailable &&
        s.level.buckets.every((b) => b.tap));
      const from = board.level.buckets.findIndex((b) => b.balls.length > 0);
      const to = board.level.buckets.findIndex((b) => b.balls.length === 0);
      await page.touchscreen.tap(board.level.buckets[from].tap.x, board.level.buckets[from].tap.y);
      await until(page, "a ball lifted", (s) => s.held && s.GameManager.isClickAvailable);

      await page.setViewportSize({ width: 844, height: 390 });
      await waitFrames(page, 5);
      await waitGameSeconds(page, 0.5);
      const canvas = await page.evaluate(() => {
        const c = document.getElementById("canvas"), box = c.getBoundingClientRect();
        return { width: c.width, height: c.height, box: [box.x, box.y, box.width, box.height] };
      });
      assert.deepEqual(canvas, { width: 1688, height: 780, box: [0, 0, 844, 390] });
      const turned = await probe(page);
      assert.ok(turned.held, "the lifted ball was lost when the phone turned");
      const target = turned.level.buckets[to].tap;
      assert.ok(target, "no point of the landscape screen reaches the empty bucket");
      await page.touchscreen.tap(target.x, target.y);
      await until(page, "the ball dropped in the empty bucket", (s) => !s.held && s.level.buckets[to].balls.length === 1);
    });
  });
});
