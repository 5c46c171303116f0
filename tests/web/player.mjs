// Playing the browser game like a player, by taps on the touch screen: the game's read-only probe
// (window.ballsortProbe) says what is on the screen, which buttons a tap reaches and where each
// bucket can be tapped, all in the page's CSS pixels; the waits are on the game's state, since
// software-drawn frames come slowly and unevenly in headless chromium.
import { applyMove } from "./board_search.mjs";

export const probe = (page) => page.evaluate(() => window.ballsortProbe());

// Polls the probe until `ready(state)` holds and returns that state; on timeout the error names
// what was awaited and shows the last state seen.
export async function until(page, what, ready, { timeout = 60000, interval = 100 } = {}) {
  const deadline = Date.now() + timeout;
  let state;
  for (;;) {
    state = await probe(page);
    if (ready(state)) return state;
    if (Date.now() > deadline) throw new Error(`timed out waiting for ${what}; last state: ${JSON.stringify(state)}`);
    await page.waitForTimeout(interval);
  }
}

export const button = (state, name) => state.buttons.find((b) => b.name === name);

// Taps the middle of the button on the object `name` once it can be tapped and stands still (a
// panel may still be sliding or growing in).
export async function tapButton(page, name, options) {
  let last = null;
  const state = await until(page, `the button ${name}`, (s) => {
    const b = button(s, name);
    const still = b && last && s.frame > last.frame && Math.abs(b.x - last.x) < 0.5 && Math.abs(b.y - last.y) < 0.5 &&
      Math.abs(b.w - last.w) < 0.5 && Math.abs(b.h - last.h) < 0.5;
    if (b) last = { ...b, frame: s.frame };
    return still;
  }, options);
  const b = button(state, name);
  await page.touchscreen.tap(b.x, b.y);
  return state;
}

export const boardOf = (state) => state.level.buckets.map((b) => b.balls);

// One move by two taps: the source bucket's top ball is lifted, then dropped on the target bucket.
// Each tap waits until the game takes taps again, and the board afterwards must be the expected one.
export async function playMove(page, [from, to], options) {
  const free = (s) => s.level && s.GameManager.isClickAvailable && !s.GameManager.isPicked;
  const before = await until(page, "the board to take taps", free, options);
  const expected = applyMove(boardOf(before), [from, to]);
  const point = (s, i) => {
    const tap = s.level.buckets[i].tap;
    if (!tap) throw new Error(`no point of the screen reaches bucket ${i}: ${JSON.stringify(s.level)}`);
    return tap;
  };
  const source = point(before, from);
  await page.touchscreen.tap(source.x, source.y);
  const lifted = await until(page, `a ball lifted from bucket ${from}`,
    (s) => s.held && s.GameManager.isClickAvailable, options);
  const target = point(lifted, to);
  await page.touchscreen.tap(target.x, target.y);
  return until(page, `the ball dropped on bucket ${to}, giving ${JSON.stringify(expected)}`,
    (s) => !s.held && JSON.stringify(boardOf(s)) === JSON.stringify(expected), options);
}
