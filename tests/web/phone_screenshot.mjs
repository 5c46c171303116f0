// The README's picture of the browser game: the phone-sized page (390 x 844 CSS pixels, device
// scale 2) on the first level with a ball lifted.
//   node tests/web/phone_screenshot.mjs docs/web_phone_level_001.png      (after ./x web --build)
import { openBrowser, serveSite, visitAsReturningPlayer, waitFrames, waitGameSeconds } from "./browser.mjs";
import { decodePng, topBall } from "./pixels.mjs";

const out = process.argv[2] || "docs/web_phone_level_001.png";
const site = await serveSite();
const device = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 2, hasTouch: true, isMobile: true };
const browser = await openBrowser({ device });
try {
  const { page } = browser;
  // The scene at the canvas's resolution however slowly software GL draws it.
  await visitAsReturningPlayer(page, site.url + "?resolution=fixed");
  await waitFrames(page, 10);
  const shot = decodePng(await page.screenshot({ type: "png" }));
  const ball = topBall(shot);
  if (!ball) throw new Error("no ball found to lift");
  const scale = shot.width / 390;
  await page.touchscreen.tap((ball.box.x0 + ball.box.x1) / 2 / scale, (ball.box.y0 + ball.box.y1) / 2 / scale);
  await waitGameSeconds(page, 0.6);
  await page.screenshot({ path: out, type: "png" });
  console.log(out);
} finally {
  await browser.close();
  await site.close();
}
