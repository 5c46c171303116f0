// The browser knows the best possible number of moves of the hardest level at once: the level
// generator's proven solutions are compiled into the game, where the in-frame search used to give
// up on level 600. Level 600 is played here by taps in its shipped shortest solution; the par is
// known when the level ends, so the level's three stars are stored.
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { after, before, test } from "node:test";
import { openBrowser, serveSite, storage, visitAsReturningPlayer } from "./browser.mjs";
import { playMove, until } from "./player.mjs";

const repo = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../..");

// The moves of a level's entry in the game's table of shipped solutions, as [from, to] pairs.
function shippedMoves(level) {
  const table = readFileSync(path.join(repo, "src/assist/shipped_solutions_data.cpp"), "utf8");
  const entry = table.split("\n").find((line) => line.endsWith(`// ${level}`));
  assert.ok(entry, `no shipped solution of level ${level}`);
  const [, length, digits] = entry.match(/ull, (\d+), "([0-9a-f]*)"/);
  const moves = [];
  for (let i = 0; i < digits.length; i += 2) moves.push([parseInt(digits[i], 16), parseInt(digits[i + 1], 16)]);
  assert.equal(moves.length, Number(length));
  return moves;
}

let site;
before(async () => {
  site = await serveSite();
});
after(async () => {
  await site.close();
});

test("level 600 finished in its shortest solution earns three stars: its par was known in the browser", async () => {
  const browser = await openBrowser();
  try {
    const { page, said, errors } = browser;
    await visitAsReturningPlayer(page, site.url, { level: 599 });
    await until(page, "level 600", (s) => s.level && s.level.buckets.every((b) => b.tap));
    for (const move of shippedMoves(599)) await playMove(page, move, { timeout: 120000 });
    await until(page, "the level's end", (s) => s.GameManager.levelEnded, { timeout: 120000 });
    // The stars are stored at the level's end, before the completion screen (or an ad) shows.
    // Stars of levels 593..608 share a key, two bits each; level 600 (599) holds bits 14 and 15.
    let stored;
    for (let tries = 0; tries < 50; ++tries) {
      stored = await storage(page);
      if (stored["ballsort/stars_37"] !== undefined) break;
      await page.waitForTimeout(100);
    }
    const stars = (Number(stored["ballsort/stars_37"] ?? 0) >> 14) & 3;
    assert.equal(stars, 3, `stored stars: ${stored["ballsort/stars_37"]}`);
    assert.ok(!said("not proven within the search's budget"), "the browser searched for level 600's par");
    assert.deepEqual(errors(), []);
  } finally {
    await browser.close();
  }
});
