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
//   hints    the hint's answer from the browser's hint worker (ballsort_hints), asked from the page
//            and timed there, on the boards of bench/hint_bench.cpp (BM_SolverHintP99) with its
//            limits: the 99th percentile and the median of the 1,020 answers (the p99 of the search
//            alone too), and how many were proven
import { readFileSync } from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";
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

// The boards of bench/hint_bench.cpp, made the same way: the 20 hardest levels of report.csv (most
// states explored, then longest solution), then 50 walks of random legal play from each, walk k
// making 1 + k % 40 moves, from the same linear congruential sequence.
function hintBoards() {
  const levels = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../../assets/levels");
  const [header, ...lines] = readFileSync(path.join(levels, "report.csv"), "utf8").trim().split("\n");
  if (header.split(",")[10] !== "states_explored") throw new Error("no usable report.csv");
  const rows = lines.map((l) => l.split(",")).map((c) => ({ level: Number(c[0]), states: Number(c[10]), length: Number(c[7]) }));
  rows.sort((a, b) => (a.states !== b.states ? b.states - a.states : b.length - a.length));
  const containers = new Map();
  const starts = rows.slice(0, 20).map(({ level }) => {
    const name = `container_${Math.floor(level / 150) + 1}.json`;
    if (!containers.has(name)) containers.set(name, JSON.parse(readFileSync(path.join(levels, name), "utf8")));
    return containers.get(name).levelItems[level % 150].buckets.map((b) => b.balls.map((ball) => ball.color));
  });
  const done = (b) => b.length === 0 || (b.length === 4 && b.every((c) => c === b[0]));
  let seed = 20240623;
  const next = () => {
    seed = (Math.imul(seed, 1664525) + 1013904223) >>> 0;
    return seed >>> 8;
  };
  const boards = [...starts];
  for (const start of starts)
    for (let walk = 0; walk < 50; ++walk) {
      const board = start.map((b) => [...b]);
      for (let made = 0; made < 1 + (walk % 40) && !board.every(done);) {
        const from = next() % board.length, to = next() % board.length;
        if (from === to || board[from].length === 0 || board[to].length >= 4) continue;
        board[to].push(board[from].pop());
        ++made;
      }
      boards.push(board);
    }
  return boards;
}

async function hintAnswers(site) {
  const boards = hintBoards();
  // The page's own frames stay out of the answer's time: drawn in software here, a phone-sized
  // frame can keep the page's thread, and so the worker's answer, waiting for 100 ms. A still
  // board on a small canvas draws almost nothing.
  const browser = await openBrowser({ device: { viewport: { width: 270, height: 480 }, deviceScaleFactor: 1 } });
  try {
    const { page } = browser;
    await visitAsReturningPlayer(page, site.url, { level: 4 });
    await page.evaluate(() => window.ballsortTestHooks.setBackdropStill(true));
    await page.waitForTimeout(2000);  // the start's own animations are over
    // A worker of the bench's own, asked one board at a time as the game asks; the limits of
    // solver::hintLimits(), as the native benchmark uses.
    const { ms, searchMs, proven } = await page.evaluate(async (boards) => {
      const worker = new Worker(window.ballsortHintsWorker);
      await new Promise((ready, fail) => {
        worker.onmessage = (e) => (e.data.ready ? ready() : fail(new Error(JSON.stringify(e.data))));
        worker.onerror = () => fail(new Error("the hint worker did not start"));
      });
      const ms = [], searchMs = [];
      let proven = 0;
      for (const [id, board] of boards.entries()) {
        const cells = [board.length];
        for (const bucket of board) cells.push(bucket.length, ...bucket);
        const started = performance.now();
        const answer = await new Promise((r) => {
          worker.onmessage = (e) => r(e.data);
          worker.postMessage({ id, board: Int32Array.from(cells), timeMs: 100, states: 400000 });
        });
        ms.push(performance.now() - started);
        searchMs.push(answer.searchMs);
        proven += answer.proven ? 1 : 0;
      }
      worker.terminate();
      return { ms, searchMs, proven };
    }, boards);
    const p99 = (values) => [...values].sort((a, b) => a - b)[Math.min(values.length - 1, Math.floor((values.length * 99) / 100))];
    row("web_hint_worker_answer_p99_hardest_20_and_1000_played_boards", p99(ms), "ms");
    // The search alone, timed in the worker: the rest of the answer is the two messages.
    row("web_hint_worker_search_p99_hardest_20_and_1000_played_boards", p99(searchMs), "ms");
    row("web_hint_worker_answer_median_hardest_20_and_1000_played_boards", median(ms), "ms");
    row("web_hint_worker_answers_proven", proven, "boards");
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
  if (which === "all" || which === "hints") await hintAnswers(site);
} finally {
  await site.close();
}
