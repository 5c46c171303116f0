// Benchmarks of the browser build in headless chromium, printed as rows of x bench's table
// (name, median, unit):
//   startup  navigation to the first drawn frame on a first visit, median of 5 fresh browsers
//   slow     the same at 1.6 Mbit/s with 150 ms round trips (DevTools throttling), median of 3: the
//            first game frame, and how long after the HTML arrived (and after navigation) the loading screen was
//            painted
//   bytes    a first visit's bytes on the wire (counted at the server, the service worker's
//            fetches included) until the game is installed for offline play
//   frame    level 600 in a 1080 x 1920 canvas (at that resolution: ?resolution=fixed) with a ball
//            held up, so that every animation frame is drawn: the interval between animation
//            frames and the time the game's step and draw calls take, medians over about 3 s
//   idle     an idle board (level 5 on the phone-sized page): frames drawn per second over 5 s
//            with the water moving (at most 30) and with a still backdrop (none)
import { openBrowser, serveSite, visitAsReturningPlayer, waitForFirstFrame, waitFrames } from "./browser.mjs";
import { throttle, visitTimes } from "./throttle.mjs";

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

async function slowLink(site) {
  const frames = [], painted = [], shown = [];
  for (let i = 0; i < 3; ++i) {
    const browser = await openBrowser();
    try {
      await throttle(browser.page);
      await browser.page.goto(site.url, { waitUntil: "commit" });
      await waitForFirstFrame(browser.page, 120000);
      const t = await visitTimes(browser.page);
      frames.push(t.firstFrame);
      painted.push(t.loadingPainted - t.htmlArrived);
      shown.push(t.loadingPainted);
    } finally {
      await browser.close();
    }
  }
  row("web_first_frame_1.6mbit_150ms", median(frames), "ms");
  row("web_loading_screen_after_html_1.6mbit_150ms", median(painted), "ms");
  row("web_loading_screen_after_navigation_1.6mbit_150ms", median(shown), "ms");
}

async function firstVisitBytes() {
  const site = await serveSite();
  const browser = await openBrowser();
  try {
    const { page } = browser;
    await page.goto(site.url);
    await waitForFirstFrame(page);
    await page.evaluate(async () => {
      await navigator.serviceWorker.ready;
      if (!navigator.serviceWorker.controller)
        await new Promise((r) => navigator.serviceWorker.addEventListener("controllerchange", r, { once: true }));
    });
    row("web_first_visit_bytes_on_the_wire", site.bytesSent() / 1024, "KB");
  } finally {
    await browser.close();
    await site.close();
  }
}

async function frameTime(site) {
  // 540 x 960 CSS pixels at device scale 2: a 1080 x 1920 canvas.
  const device = { viewport: { width: 540, height: 960 }, deviceScaleFactor: 2, hasTouch: true, isMobile: true };
  const browser = await openBrowser({ device });
  try {
    const { page } = browser;
    // The scene at the canvas's resolution, and a ball held up: every animation frame is drawn.
    await visitAsReturningPlayer(page, site.url + "?resolution=fixed", { level: 599 });
    await waitFrames(page, 30);
    const { tap } = (await page.evaluate(() => window.ballsortProbe())).level.buckets.find((b) => b.balls.length > 0);
    await page.touchscreen.tap(tap.x, tap.y);
    await page.waitForFunction(() => window.ballsortProbe().held !== null, null, { timeout: 30000 });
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

async function idleFrames(site) {
  const browser = await openBrowser();
  try {
    const { page } = browser;
    await visitAsReturningPlayer(page, site.url, { level: 4 });
    await waitFrames(page, 30);
    await page.waitForTimeout(2000);  // the start's own animations are over
    const rate = () =>
      page.evaluate(async () => {
        const first = window.ballsortFramesDrawn, started = performance.now();
        await new Promise((r) => setTimeout(r, 5000));
        return ((window.ballsortFramesDrawn - first) * 1000) / (performance.now() - started);
      });
    row("web_idle_board_390x844_frames_per_second", await rate(), "fps");
    await page.evaluate(() => window.ballsortTestHooks.setBackdropStill(true));
    row("web_idle_board_390x844_still_backdrop_frames_per_second", await rate(), "fps");
  } finally {
    await browser.close();
  }
}

const site = await serveSite();
try {
  const which = process.argv[2] || "all";
  if (which === "all" || which === "startup") await startup(site);
  if (which === "all" || which === "slow") await slowLink(site);
  if (which === "all" || which === "bytes") await firstVisitBytes();
  if (which === "all" || which === "frame") await frameTime(site);
  if (which === "all" || which === "idle") await idleFrames(site);
} finally {
  await site.close();
}
