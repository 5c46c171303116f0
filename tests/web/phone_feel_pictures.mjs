// The phone-sized page (390 x 844 CSS pixels, device scale 2) for the README's before/after strip:
// level 1, level 600, level 1's completion screen and the settings panel over level 1.
//   node tests/web/phone_feel_pictures.mjs OUT_PREFIX      (after ./x web --build)
// writes OUT_PREFIX_level_001.png, _level_600.png, _completion.png and _settings.png.
import { openBrowser, serveSite, visitAsReturningPlayer, waitFrames, waitGameSeconds } from "./browser.mjs";
import { solveBoard } from "./board_search.mjs";
import { boardOf, button, playMove, probe, tapButton, until } from "./player.mjs";

const prefix = process.argv[2];
if (!prefix) {
  console.error("usage: phone_feel_pictures.mjs OUT_PREFIX");
  process.exit(2);
}
const site = await serveSite();
const device = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 2, hasTouch: true, isMobile: true };
const browser = await openBrowser({ device });
const shoot = async (page, name) => {
  await page.screenshot({ path: `${prefix}_${name}.png`, type: "png" });
  console.log(`${prefix}_${name}.png`);
};
try {
  const { page } = browser;
  // The scene at the canvas's resolution however slowly software GL draws it.
  await visitAsReturningPlayer(page, site.url + "?resolution=fixed", { level: 599 });
  await waitFrames(page, 10);
  await shoot(page, "level_600");

  await visitAsReturningPlayer(page, site.url + "?resolution=fixed", { level: 0 });
  await waitFrames(page, 10);
  await waitGameSeconds(page, 0.5);
  await shoot(page, "level_001");

  await tapButton(page, "SettingsButton");
  await until(page, "the settings", (s) => s.active.UiSettings);
  await waitGameSeconds(page, 0.5);
  await shoot(page, "settings");
  await tapButton(page, "SettingsClose");
  await until(page, "the settings to close", (s) => !s.active.UiSettings);

  for (const move of solveBoard(boardOf(await probe(page)))) await playMove(page, move);
  await until(page, "the completion screen", (s) => button(s, "uiNextLevelButton"));
  await waitGameSeconds(page, 3);
  await shoot(page, "completion");
} finally {
  await browser.close();
  await site.close();
}
