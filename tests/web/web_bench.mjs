// Benchmarks of the browser build in headless chromium, printed as rows of x bench's table
// (name, median, unit):
//   startup  navigation to the first drawn frame on a first visit, median of 5 fresh browsers
//   frame    level 600 in a 1080 x 1920 canvas: the interval between animation frames and the
//            time the game's step and draw calls take, medians over about 3 s of play
import { openBrowser, serveSite, visitAsReturningPlayer, waitForFirstFrame, waitFrames } from "./browser.mjs";

const median = (values) => {
  const s = [...values].sort((a, b) => a - b);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};
const row = (name, value, unit) => console.log(`${name.padEnd(64)} ${value.toFixed(3).padStart(14)} ${unit}`);

async function startup(site) {
  const times = [];
  for (let i = 0; i < 5; ++i) {
    const browser = await openBrowser();
    try {
      await browser.page.goto(site.url);
      times.push(await waitForFirstFrame(browser.page));
    } finally {
      await browser.close();
    }
  }
  row("web_navigation_to_first_frame", median(times), "ms");
}

async function frameTime(site) {
  // 360 x 640 CSS pixels at device scale 3: a 1080 x 1920 canvas.
  const device = { viewport: { width: 360, height: 640 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true };
  const browser = await openBrowser({ device });
  try {
    const { page } = browser;
    await visitAsReturningPlayer(page, site.url, { level: 599 });
    await waitFrames(page, 30);
    const { intervals, work, canvas } = await page.evaluate(async () => {
      const c = document.getElementById("canvas");
      const stamps = [];
      const firstWork = window.ballsortFrameWork.length;
      await new Promise((done) => {
        const started = performance.now();
        const tick = (t) => {
          stamps.push(t);
          if (t - started < 3000) requestAnimationFrame(tick);
          else done();
        };
        requestAnimationFrame(tick);
      });
      const all = window.ballsortFrameWork;
      const frames = Math.min(all.length, stamps.length);
      return {
        intervals: stamps.slice(1).map((t, i) => t - stamps[i]),
        work: all.slice(all.length - frames),
        canvas: `${c.width}x${c.height}`,
        firstWork,
      };
    });
    if (canvas !== "1080x1920") throw new Error(`the canvas is ${canvas}, not 1080x1920`);
    row("web_level600_1080x1920_frame_interval", median(intervals), "ms");
    row("web_level600_1080x1920_step_and_draw_calls", median(work), "ms");
  } finally {
    await browser.close();
  }
}

const site = await serveSite();
try {
  const which = process.argv[2] || "all";
  if (which === "all" || which === "startup") await startup(site);
  if (which === "all" || which === "frame") await frameTime(site);
} finally {
  await site.close();
}
