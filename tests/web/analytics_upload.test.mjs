// The browser's analytics upload against a real ClickHouse server (Debian's clickhouse-server on
// loopback, started here with the project's schema): the page, served from a copy of the site whose
// services.json names the server, sends its stored rows through fetch; a relay in front of the
// server loses or holds back answers after the server has committed them. Every event must land
// once (read with FINAL, as the funnel reads), also when a batch went twice.
import assert from "node:assert/strict";
import { cpSync, mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { after, before, describe, test } from "node:test";
import { startServer } from "../../web/serve.mjs";
import { solveBoard } from "./board_search.mjs";
import { siteDir, storage, visitAsReturningPlayer, waitForFirstFrame, withBrowser } from "./browser.mjs";
import { clickHouseInstalled, eventually, startClickHouse, startRelay } from "./clickhouse.mjs";
import { boardOf, button, playMove, until } from "./player.mjs";

let clickhouse, copy, server, siteUrl;
before(async () => {
  assert.ok(clickHouseInstalled(), "no ClickHouse server: install the clickhouse-server package (./x installs it for test)");
  clickhouse = startClickHouse();
  copy = mkdtempSync(path.join(tmpdir(), "ballsort-site-"));
  cpSync(siteDir, copy, { recursive: true });
  server = await startServer(copy, 0);
  siteUrl = `http://127.0.0.1:${server.address().port}/`;
});
after(async () => {
  if (server) await new Promise((r) => server.close(r));
  if (copy) rmSync(copy, { recursive: true, force: true });
  if (clickhouse) clickhouse.stop();
});

// The site's services.json for the next visits: the upload to `address` as the server's user.
function uploadTo(address, fields = {}) {
  const settings = { analytics_upload_url: address, analytics_user: clickhouse.user,
                     analytics_password: clickhouse.password, ...fields };
  writeFileSync(path.join(copy, "services.json"), JSON.stringify(settings));
}

// The rows waiting in the page's storage.
const queued = async (page) => JSON.parse((await storage(page))["ballsort.analytics"] || "[]").map((r) => JSON.parse(r));
const key = (row) => `${row.install_id}/${row.sequence}`;
const keysOf = (requests) => new Set(requests.flatMap((r) => r.rows.map(key)));

// Waits until the page's queue is empty and every row the relay passed on is in the table; returns
// the table's rows of the install (FINAL: one per key) and its row count without FINAL.
async function landed(page, relay) {
  await eventually("the page's queue to empty", async () => relay.requests.length > 0 && (await queued(page)).length === 0);
  const install = relay.requests[0].rows[0].install_id;
  const sent = keysOf(relay.requests);
  return eventually("every sent row in the table", async () => {
    const rows = await clickhouse.rows(`SELECT install_id, sequence, event, level, time, build_id FROM ballsort.events FINAL ` +
                                       `WHERE install_id = '${install}' ORDER BY sequence`);
    return rows.length === sent.size ? rows : null;
  });
}

// Solves the level on the board by taps, up to its completion screen.
async function playLevel(page) {
  const start = await until(page, "the level", (s) => s.level && s.level.buckets.every((b) => b.tap));
  for (const move of solveBoard(boardOf(start))) await playMove(page, move);
  await until(page, "the completion screen", (s) => button(s, "uiNextLevelButton"));
}

describe("analytics from the browser to ClickHouse", () => {
  test("a played level's events land in the table once each, with their columns, and leave the page's storage", () =>
    withBrowser({}, async ({ page }) => {
      const relay = await startRelay(clickhouse.url);
      try {
        uploadTo(relay.url, { analytics_batch_size: 2 });
        await visitAsReturningPlayer(page, siteUrl);
        await playLevel(page);
        const rows = await eventually("the level's finish in the table", async () => {
          const r = await landed(page, relay);
          return r.some((row) => row.event === "level_finish_0") && r;
        });
        assert.equal(new Set(rows.map(key)).size, rows.length);
        assert.deepEqual(new Set(rows.map(key)), keysOf(relay.requests), "the table holds exactly the rows sent");
        // Two visits (the first, then the returning player's): each numbers from its own block.
        const visit = (row) => Math.floor(Number(row.sequence) / 2 ** 32);
        assert.deepEqual(rows.filter((r) => r.event === "login").map((r) => [visit(r), Number(r.sequence) % 2 ** 32]), [[1, 1], [2, 1]]);
        const finish = rows.find((r) => r.event === "level_finish_0");
        assert.equal(finish.level, 0);
        assert.ok(finish.time > 0, JSON.stringify(finish));
        assert.ok(rows.some((r) => r.event === "level_up"), JSON.stringify(rows));
        assert.match(finish.build_id, /^[0-9a-f]{12}$|^unknown$/);
        assert.ok(relay.requests.every((r) => r.rows.length <= 2), "a batch larger than analytics_batch_size");
      } finally {
        await relay.close();
      }
    }));

  test("a queue lost or left by an earlier version: its events become rows, numbered above every earlier visit's", () =>
    withBrowser({}, async ({ page }) => {
      const relay = await startRelay(clickhouse.url);
      try {
        writeFileSync(path.join(copy, "services.json"), "{}");  // the first visit keeps its rows
        await page.goto(siteUrl);
        await waitForFirstFrame(page);
        await eventually("the first visit's login stored", async () => (await queued(page)).length > 0);
        // The queue as a version before the upload kept it, in place of the first visit's rows.
        await page.evaluate(() => localStorage.setItem("ballsort.analytics", JSON.stringify([
          { name: "level_finish_3", parameters: { time: "12.5" } }, { name: "level_up", parameters: { level: 4 } }])));
        uploadTo(relay.url);
        await page.reload();
        await waitForFirstFrame(page);
        const rows = await landed(page, relay);
        const second = 2 * 2 ** 32;
        assert.deepEqual(rows.map((r) => [r.event, r.level, r.time, Number(r.sequence) - second]),
                         [["level_finish_3", 3, 12.5, 1], ["level_up", 4, null, 2], ["login", null, null, 3]]);
      } finally {
        await relay.close();
      }
    }));

  for (const { what, plan, interrupt } of [
    { what: "the server's answer is lost after its commit", plan: ["lose"], interrupt: async () => {} },
    { what: "the page is reloaded while the server's answer is on its way", plan: ["hold"],
      interrupt: async (page) => {
        await page.reload();
        await waitForFirstFrame(page);
      } },
  ]) {
    test(`${what}: the batch goes again with the same keys and counts once`, () =>
      withBrowser({}, async ({ page, consoleLines }) => {
        const relay = await startRelay(clickhouse.url);
        try {
          uploadTo(relay.url);
          relay.plan = plan.slice();
          await page.goto(siteUrl);
          await waitForFirstFrame(page);
          await eventually("the first insert committed", () => relay.requests.length >= 1);
          await interrupt(page);
          const rows = await landed(page, relay);
          const [first, ...later] = relay.requests;
          assert.equal(first.status, 200, "the server had committed the first batch");
          for (const row of first.rows) assert.ok(keysOf(later).has(key(row)), `${key(row)} was not sent again`);
          assert.deepEqual(new Set(rows.map(key)), keysOf(relay.requests));
          assert.equal(rows.length, new Set(rows.map(key)).size);
          assert.ok(!consoleLines.some((l) => l.text.startsWith("analytics:") && l.text.includes(clickhouse.password)),
                    "the password was logged");
        } finally {
          relay.held.forEach((send) => send());
          await relay.close();
        }
      }));
  }

  // ClickHouse 18.16 leaves the CORS header off its refusals, so the page cannot read them; a
  // reverse proxy that adds it to every answer lets the page name the cause.
  for (const { what, cors = false, address, fields, line, error } of [
    { what: "a wrong password", cors: false, fields: { analytics_password: "not-the-password" },
      line: /could not be reached, or its answer could not be read/, error: false },
    { what: "a wrong password behind a proxy adding the CORS header", cors: true,
      fields: { analytics_password: "not-the-password" }, line: /refused user "game"/, error: true },
    { what: "a missing table behind a proxy adding the CORS header", cors: true, fields: { analytics_table: "missing" },
      line: /the table ballsort\.missing does not exist/, error: true },
    { what: "an address that is not http(s)", address: "ftp://127.0.0.1/", fields: {},
      line: /must be an http\(s\) address/, error: true },
  ]) {
    test(`${what}: one line, the events kept in the page`, () =>
      withBrowser({}, async ({ page, consoleLines }) => {
        const relay = await startRelay(clickhouse.url, { corsOnEveryAnswer: cors });
        try {
          uploadTo(address || relay.url, fields);
          await page.goto(siteUrl);
          await waitForFirstFrame(page);
          const said = () => consoleLines.filter((l) => l.text.startsWith("analytics:") && line.test(l.text));
          await eventually(`a line like ${line}`, () => said().length > 0);
          // Tried again after the first pause (2 s), and not said again.
          if (cors) await eventually("a second try", () => relay.requests.length >= 2);
          else await page.waitForTimeout(3000);
          assert.equal(said().length, 1, JSON.stringify(consoleLines));
          assert.equal(said()[0].type, error ? "error" : "info");
          assert.ok((await queued(page)).some((r) => r.event === "login"), "the login left the page's storage");
          assert.ok(!consoleLines.some((l) => l.text.startsWith("analytics:") && l.text.includes(clickhouse.password)));
        } finally {
          await relay.close();
        }
      }));
  }
});
