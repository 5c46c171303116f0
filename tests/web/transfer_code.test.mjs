// Transfer codes between the desktop and the browser: a code read from a desktop store (the real
// game headless through ballsort-sim, on a data folder as the desktop game keeps it) opens the same
// progress in the browser, a browser's code opens it on the desktop, and a mistyped code is refused
// with one line, the browser's storage untouched.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { existsSync, mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { after, before, describe, test } from "node:test";
import { openBrowser, serveSite, storage, visitAsReturningPlayer, waitForFirstFrame } from "./browser.mjs";
import { probe, tapButton, until } from "./player.mjs";

const repo = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../..");
const sim = process.env.BALLSORT_SIM || path.join(repo, "build/native/tools/sim/ballsort-sim");

// Runs a script on the desktop store in `dataDir`; the dumps it printed, parsed.
function runSim(dataDir, lines) {
  if (!existsSync(sim)) throw new Error(`no ${sim}: build the native preset first (cmake --build --preset native)`);
  const out = execFileSync(sim, ["--data-dir", dataDir, "--seed", "1"], { input: lines.join("\n") + "\n", encoding: "utf8" });
  return out.split("\n").filter((l) => l.startsWith("{")).map((l) => JSON.parse(l));
}

const DESKTOP_PROGRESS = { level: 41, user_coin: 777, rewarded_percent_total: 40, ball_theme: 3, ball_3: 1, bucket_5: 1, vibration: 0 };
const BROWSER_PROGRESS = { level: 230, user_coin: 4321, rewarded_percent_total: 80, bucket_theme: 6, bucket_6: 1, ball_9: 1 };

let site;
const folders = [];
before(async () => {
  site = await serveSite();
});
after(async () => {
  await site.close();
  for (const f of folders) rmSync(f, { recursive: true, force: true });
});
const dataFolder = () => {
  const f = mkdtempSync(path.join(tmpdir(), "ballsort-transfer-"));
  folders.push(f);
  return f;
};

async function typeCodeInBrowser(page, code) {
  await tapButton(page, "SettingsButton");
  await tapButton(page, "TransferEnterButton");
  await until(page, "the keypad", (s) => s.transfer && s.transfer.entryOpen);
  await page.keyboard.type(code.replace(/-/g, ""), { delay: 40 });
  await until(page, "the code typed", (s) => s.transfer.entry === code);
}

describe("transfer codes between the desktop and the browser", () => {
  test("a desktop code opens the same progress in the browser, and a browser code on the desktop", async () => {
    // Desktop -> browser.
    const desktop = dataFolder();
    const setup = Object.entries({ installed: 1, tutorial_done: 1, ...DESKTOP_PROGRESS }).map(([k, v]) => `pref ${k} ${v}`);
    const [shown] = runSim(desktop, [...setup, "launch", "frames 2", "press SettingsButton", "dump"]);
    const desktopCode = shown.transfer.code;
    assert.match(desktopCode, /^([0-9A-Z]{4}-){5}[0-9A-Z]{4}$/);

    const browser = await openBrowser();
    try {
      const { page } = browser;
      await visitAsReturningPlayer(page, site.url, { level: 2 });
      await typeCodeInBrowser(page, desktopCode);
      await page.keyboard.press("Enter");
      await until(page, "the desktop's level", (s) => s.GameManager && s.GameManager.current_level === 41);
      const stored = await storage(page);
      for (const [key, value] of Object.entries(DESKTOP_PROGRESS)) assert.equal(stored["ballsort/" + key], String(value), key);
      assert.equal((await probe(page)).texts.UserCoin, "777");

      // Browser -> desktop.
      await page.evaluate((progress) => {
        for (const [k, v] of Object.entries(progress)) localStorage.setItem("ballsort/" + k, String(v));
      }, BROWSER_PROGRESS);
      await page.reload();
      await waitForFirstFrame(page);
      await tapButton(page, "SettingsButton");
      const browserCode = (await until(page, "the code shown", (s) => s.transfer && s.transfer.code)).transfer.code;
      const other = dataFolder();
      const keys = browserCode.replace(/-/g, "").split("").map((c) => `key ${c}\nframes 1`);
      runSim(other, ["launch", "frames 2", "press SettingsButton", "press TransferEnterButton", ...keys, "key Return", "frames 3"]);
      // A new run of the desktop game on that folder plays the browser's progress.
      const [after] = runSim(other, ["launch", "frames 2", "dump"]);
      for (const [key, value] of Object.entries(BROWSER_PROGRESS)) assert.equal(after.prefs[key], value, key);
      assert.equal(after.GameManager.current_level, 230);
    } finally {
      await browser.close();
    }
  });

  test("a mistyped code is refused with one line and the browser's storage stays as it was", async () => {
    const browser = await openBrowser();
    try {
      const { page } = browser;
      await visitAsReturningPlayer(page, site.url, { level: 7 });
      await tapButton(page, "SettingsButton");
      const code = (await until(page, "the code shown", (s) => s.transfer && s.transfer.code)).transfer.code;
      // The last symbol changed: the checksum refuses it.
      const wrong = code.slice(0, -1) + (code.endsWith("7") ? "8" : "7");
      await tapButton(page, "SettingsClose");
      const before = await storage(page);
      await typeCodeInBrowser(page, wrong);
      await tapButton(page, "TransferApplyButton");
      const refused = await until(page, "the refusal", (s) => s.transfer.message !== "");
      assert.equal(refused.transfer.message, "That code is not right: nothing was changed.");
      assert.equal(refused.transfer.entryOpen, true);
      assert.deepEqual(await storage(page), before);
      assert.equal(refused.GameManager.current_level, 7);
    } finally {
      await browser.close();
    }
  });
});
