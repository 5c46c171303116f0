// The browser's back gesture closes the panel on top instead of leaving the game, and only while
// one is open: a panel closed by a tap leaves the page's history as it found it. Escape on a
// keyboard closes the panel on top too.
import assert from "node:assert/strict";
import { after, before, describe, test } from "node:test";
import { openBrowser, serveSite, visitAsReturningPlayer } from "./browser.mjs";
import { tapButton, until } from "./player.mjs";

let site;
before(async () => {
  site = await serveSite();
});
after(async () => {
  await site.close();
});

const open = (name) => (s) => s.active && s.active[name] === true;
const closed = (name) => (s) => s.active && s.active[name] === false;

describe("back gesture and Escape", () => {
  test("going back closes the settings, then the themes screen, and a tapped close gives the entry back", async () => {
    const browser = await openBrowser();
    try {
      const { page } = browser;
      await visitAsReturningPlayer(page, site.url, { level: 3 });
      const length = await page.evaluate(() => history.length);

      await tapButton(page, "SettingsButton");
      await until(page, "the settings", open("UiSettings"));
      // The page holds an entry of its own while the panel is open; the player goes back.
      await page.waitForFunction((n) => history.length === n + 1 && history.state && history.state.ballsortPanel, length);
      await page.evaluate(() => history.back());
      await until(page, "the settings closed by going back", closed("UiSettings"));
      assert.equal(page.url().startsWith(site.url), true, "still on the game's page");

      await tapButton(page, "themesButton");
      await until(page, "the themes screen", open("UiThemes"));
      await page.keyboard.press("Escape");
      await until(page, "the themes screen closed by Escape", closed("UiThemes"));

      // Opened and closed by taps: the page's history is back to where it was.
      await tapButton(page, "SettingsButton");
      await until(page, "the settings again", open("UiSettings"));
      await tapButton(page, "SettingsClose");
      await until(page, "the settings closed by a tap", closed("UiSettings"));
      await page.waitForFunction(() => !(history.state && history.state.ballsortPanel));
      const state = await until(page, "the level still in play", (s) => s.GameManager && s.GameManager.current_level === 3);
      assert.equal(state.active.UiSettings, false);
    } finally {
      await browser.close();
    }
  });
});
