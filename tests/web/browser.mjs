// What the browser tests and benchmarks share: the built site served on a free port, the system
// chromium driven by playwright-core in a phone-sized touch viewport with a fresh profile, the
// page's console kept, and the game's first frame awaited.
import { mkdtempSync, rmSync, existsSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { execFileSync } from "node:child_process";
import { fileURLToPath } from "node:url";
import { chromium } from "playwright-core";
import { startServer } from "../../web/serve.mjs";

const repo = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../..");
export const siteDir = process.env.BALLSORT_WEB_SITE || path.join(repo, "build/web/site");

export const PHONE = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true };

// WebGL goes through ANGLE to the system's OpenGL ES (Mesa's llvmpipe where there is no GPU): in
// software it draws the game's frames two to three times faster than chromium's own SwiftShader,
// and the tests mostly wait for the game's clock, which follows the frames.
const CHROMIUM_FLAGS = ["--headless", "--use-gl=angle", "--use-angle=gl-egl", "--ignore-gpu-blocklist",
  "--disable-quic", "--no-first-run", "--disable-background-networking", "--disable-component-update",
  "--disable-sync"];

function chromiumPath() {
  for (const name of ["chromium", "chromium-browser"]) {
    try {
      return execFileSync("sh", ["-c", `command -v ${name}`], { encoding: "utf8" }).trim();
    } catch {
      // not this name
    }
  }
  throw new Error("chromium is not on PATH (Debian package chromium)");
}

// `served` hears of every answer (web/serve.mjs); bytesSent() counts the bytes on the wire.
export async function serveSite({ served } = {}) {
  if (!existsSync(path.join(siteDir, "index.html"))) throw new Error(`no build in ${siteDir}: run ./x web --build`);
  const server = await startServer(siteDir, 0, "127.0.0.1", { served });
  return {
    server,
    url: `http://127.0.0.1:${server.address().port}/`,
    bytesSent: () => server.bytesSent(),
    close: () => new Promise((r) => {
      server.close(r);
      server.closeAllConnections();
    }),
  };
}

// A browser with a profile of its own (no earlier visit), its one page, and the console lines.
// `contextOptions` go to playwright's context as they are (e.g. serviceWorkers: "block").
export async function openBrowser({ device = PHONE, extraFlags = [], contextOptions = {} } = {}) {
  const profile = mkdtempSync(path.join(tmpdir(), "ballsort-chromium-"));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: chromiumPath(),
    headless: true,
    args: [...CHROMIUM_FLAGS, ...extraFlags],
    ...device,
    ...contextOptions,
  });
  const page = context.pages()[0] || (await context.newPage());
  const consoleLines = [];
  page.on("console", (m) => consoleLines.push({ type: m.type(), text: m.text() }));
  page.on("pageerror", (e) => consoleLines.push({ type: "pageerror", text: e.message }));
  return {
    context,
    page,
    consoleLines,
    errors: () => consoleLines.filter((l) => l.type === "error" || l.type === "pageerror"),
    said: (text) => consoleLines.some((l) => l.text.includes(text)),
    close: async () => {
      await context.close();
      rmSync(profile, { recursive: true, force: true });
    },
  };
}

// A browser for one test, closed however the test ends.
export async function withBrowser(options, body) {
  const browser = await openBrowser(options);
  try {
    await body(browser);
  } finally {
    await browser.close();
  }
}

export async function waitForFirstFrame(page, timeout = 60000) {
  await page.waitForFunction(() => window.ballsortFirstFrame !== undefined, null, { timeout });
  return page.evaluate(() => window.ballsortFirstFrame);
}

// Waits until the game has drawn `frames` more frames (the page's frame-time record grows by one per frame).
export async function waitFrames(page, frames, timeout = 60000) {
  const start = await page.evaluate(() => (window.ballsortFrameWork || []).length);
  const target = Math.min(start + frames, 600);
  await page.waitForFunction((n) => (window.ballsortFrameWork || []).length >= n, target, { timeout });
}

// Waits until the game's clock has moved on by `seconds` (however slowly the frames come).
export async function waitGameSeconds(page, seconds, timeout = 60000) {
  const start = await page.evaluate(() => window.ballsortGameTime || 0);
  await page.waitForFunction((t) => (window.ballsortGameTime || 0) >= t, start + seconds, { timeout });
}

// Stored values under the game's prefix, as strings, and the copies of damaged ones.
export async function storage(page) {
  return page.evaluate(() => {
    const out = {};
    for (let i = 0; i < localStorage.length; ++i) {
      const k = localStorage.key(i);
      out[k] = localStorage.getItem(k);
    }
    return out;
  });
}

// The game as a returning player meets it: installed, tutorial seen, its first move made (the
// hand that shows it is done), on `level` (0-based).
export async function visitAsReturningPlayer(page, url, { level = 0, extra = {} } = {}) {
  await page.goto(url);
  await waitForFirstFrame(page);
  await page.evaluate(({ level, extra }) => {
    localStorage.setItem("ballsort/tutorial_done", "1");
    localStorage.setItem("ballsort/first_move_hand", "2");
    localStorage.setItem("ballsort/level", String(level));
    for (const [k, v] of Object.entries(extra)) localStorage.setItem("ballsort/" + k, String(v));
  }, { level, extra });
  await page.reload();
  await waitForFirstFrame(page);
}
