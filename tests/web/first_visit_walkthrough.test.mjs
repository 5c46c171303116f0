// A first visit played through on a phone (390 x 844 CSS pixels, device scale 3, touch), every
// step by a tap where a player would tap: the tutorial hands over to the completion screen, levels
// 2 and 3 of 600 are solved bucket by bucket, the themes screen and the settings are visited on the
// way, and the game arrives on level 4 with its progress in local storage. Where to tap comes from
// the game's read-only probe; the moves from a small search over the board it shows.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";
import { openBrowser, serveSite, storage, waitForFirstFrame, waitGameSeconds } from "./browser.mjs";
import { solveBoard } from "./board_search.mjs";
import { boardOf, button, playMove, probe, tapButton, until } from "./player.mjs";

let site;
before(async () => {
  site = await serveSite();
});
after(async () => {
  await site.close();
});

// Every navigator.vibrate pattern the page asks for, in order.
function recordVibrations(context) {
  return context.addInitScript(() => {
    window.vibrations = [];
    Object.defineProperty(Navigator.prototype, "vibrate", {
      configurable: true,
      value: (pattern) => {
        window.vibrations.push(pattern);
        return true;
      },
    });
  });
}
const vibrations = (page) => page.evaluate(() => window.vibrations.slice());

// Solves the level on the board by taps and waits for its completion screen to offer the next level.
async function playLevel(page, label) {
  const start = await until(page, `the level "${label}"`, (s) =>
    s.level && s.texts.LevelString === label && s.level.buckets.every((b) => b.tap));
  const moves = solveBoard(boardOf(start));
  assert.ok(moves.length > 0, `level "${label}" starts finished`);
  for (const move of moves) await playMove(page, move);
  const done = await until(page, `the completion screen of "${label}"`, (s) => button(s, "uiNextLevelButton"));
  assert.equal(done.GameManager.levelEnded, true);
  assert.ok(done.level.buckets.every((b) => b.balls.length === 0 || b.isDone), JSON.stringify(done.level));
  return { start, done, moves };
}

// The next-level button reloads the game on the next level, whose board and label come up.
async function goOn(page, index) {
  const before = await tapButton(page, "uiNextLevelButton");
  const label = `Level \n${String(index + 1).padStart(3, "0")}/600`;
  return until(page, `level index ${index}`, (s) =>
    s.scene_loads > before.scene_loads && s.level?.name === `Level_${index}` && s.texts.LevelString === label &&
    !s.active.UiNextLevel);
}

test("a first visit on a phone, played by taps from the tutorial to level 4", async () => {
  const browser = await openBrowser();
  const { page, context, errors, said } = browser;
  try {
    await recordVibrations(context);
    await page.goto(site.url);
    await waitForFirstFrame(page);

    // The tutorial plays by itself; the completion screen follows with its next-level button.
    const first = await probe(page);
    assert.equal(first.active.UITutorial, true, "the first visit did not start the tutorial");
    await until(page, "the tutorial's completion screen", (s) => !s.active.UITutorial && button(s, "uiNextLevelButton"),
      { timeout: 240000 });
    assert.ok(said("Animation done !"), "the tutorial's hand never moved");
    assert.equal((await storage(page))["ballsort/level"], "0", "the tutorial is not a level of its own");

    // Level index 1 ("Level 002/600"), solved by taps on its tubes.
    await goOn(page, 1);
    const heardBefore = (await vibrations(page)).length;
    const one = await playLevel(page, "Level \n002/600");
    assert.equal(one.done.texts.LevelStringEndUI, "Level \n002 \n Completed ");
    // The tutorial's 18 % and this level's 16 %.
    assert.equal(one.done.texts.finish_rewarded_percent_text, "34 %");
    const felt = (await vibrations(page)).slice(heardBefore);
    assert.ok(felt.filter((p) => p === 8).length >= one.moves.length, `each lift is felt: ${JSON.stringify(felt)}`);

    // Level index 2 comes up; first a look at the themes, then vibration off.
    await goOn(page, 2);
    const coins = (await storage(page))["ballsort/user_coin"];
    assert.ok(Number(coins) < 300, `a first visit cannot pay for a random theme (${coins} coins)`);
    await tapButton(page, "themesButton");
    const themes = await until(page, "the themes screen", (s) => s.active.UiThemes && button(s, "BallButton_0"));
    const tappable = themes.buttons.map((b) => b.name);
    for (let id = 1; id < 12; ++id) assert.ok(!tappable.includes(`BallButton_${id}`), `locked ball theme ${id} takes taps`);
    // Too few coins: the random unlock draws nothing.
    await tapButton(page, "RandomBallButton");
    await waitGameSeconds(page, 0.6);
    assert.ok(!said("Tick "), "a random unlock started without the coins for it");
    // The theme in use can be chosen again; it stays the one stored.
    await tapButton(page, "BallButton_0");
    await until(page, "the ball theme chosen", () => said("change Theme : "));
    await tapButton(page, "showBucketPageButton");
    await tapButton(page, "BucketButton_0");
    await tapButton(page, "closeThemesButton");
    await until(page, "the themes screen to close", (s) => !s.active.UiThemes);
    const afterThemes = await storage(page);
    assert.equal(afterThemes["ballsort/user_coin"], coins);
    assert.equal(afterThemes["ballsort/ball_theme"], "0");
    assert.equal(afterThemes["ballsort/bucket_theme"], "0");
    assert.equal(afterThemes["ballsort/ball_1"], "0");

    await tapButton(page, "SettingsButton");
    await until(page, "the settings", (s) => s.active.UiSettings && !s.active.UiNoVibrationSprite);
    const heardOn = (await vibrations(page)).length;
    await tapButton(page, "VibrationButton");
    await until(page, "the vibration marked off", (s) => s.active.UiNoVibrationSprite);
    await tapButton(page, "SettingsClose");
    await until(page, "the settings to close", (s) => !s.active.UiSettings);
    assert.equal((await storage(page))["ballsort/vibration"], "0");

    // Level index 2 ("Level 003/600") by taps; its lifts, drops and level end stay still.
    const two = await playLevel(page, "Level \n003/600");
    assert.equal(two.done.texts.LevelStringEndUI, "Level \n003 \n Completed ");
    assert.deepEqual((await vibrations(page)).slice(heardOn), [], "a vibration came with vibration off");

    // On to level index 3, with the progress stored.
    const three = await goOn(page, 3);
    assert.equal(three.texts.LevelString, "Level \n004/600");
    const stored = await storage(page);
    assert.equal(stored["ballsort/level"], "3");
    assert.equal(stored["ballsort/tutorial_done"], "1");
    assert.equal(stored["ballsort/vibration"], "0");
    assert.ok(Number(stored["ballsort/user_coin"]) > Number(coins), "level 3 paid no coins");
    assert.deepEqual(errors(), []);
  } finally {
    await browser.close();
  }
});
