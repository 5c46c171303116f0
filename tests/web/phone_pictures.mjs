// The README's pictures of the page on a phone (390 x 844 CSS pixels, device scale 2): the loading
// screen on a throttled link, and level 4 with a status bar and home indicator emulated (47 and
// 34 px insets; the bars themselves are drawn over the picture in grey, as the phone would).
//   node tests/web/phone_pictures.mjs docs/web_loading.png docs/web_phone_insets.png   (after ./x web --build)
import { openBrowser, serveSite, visitAsReturningPlayer, waitFrames } from "./browser.mjs";
import { throttle } from "./throttle.mjs";

const [loadingOut = "docs/web_loading.png", insetsOut = "docs/web_phone_insets.png"] = process.argv.slice(2);
const device = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 2, hasTouch: true, isMobile: true };
const site = await serveSite();
try {
  let browser = await openBrowser({ device });
  try {
    await throttle(browser.page);
    await browser.page.goto(site.url, { waitUntil: "commit" });
    await browser.page.waitForFunction(() => parseFloat(document.getElementById("loading-fill").style.width) > 40);
    await browser.page.screenshot({ path: loadingOut, type: "png" });
  } finally {
    await browser.close();
  }
  browser = await openBrowser({ device });
  try {
    const { page } = browser;
    const cdp = await page.context().newCDPSession(page);
    await cdp.send("Emulation.setSafeAreaInsetsOverride", { insets: { top: 47, bottom: 34, left: 0, right: 0 } });
    await visitAsReturningPlayer(page, site.url + "?resolution=fixed", { level: 3 });
    await waitFrames(page, 20);
    await page.evaluate(() => {
      for (const [edge, height] of [["top", 47], ["bottom", 34]]) {
        const bar = document.createElement("div");
        bar.style.cssText = `position:fixed;left:0;right:0;${edge}:0;height:${height}px;background:rgba(40,40,40,0.55);z-index:9`;
        document.body.appendChild(bar);
      }
    });
    await page.screenshot({ path: insetsOut, type: "png" });
  } finally {
    await browser.close();
  }
  console.log(loadingOut, insetsOut);
} finally {
  await site.close();
}
