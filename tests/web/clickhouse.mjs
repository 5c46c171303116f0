// A real ClickHouse server for the browser tests (tools/analytics/local_clickhouse.py: loopback, a
// folder of its own, the project's schema), and a small relay in front of it that can lose the
// server's answers after the server has committed the insert, or hold them back.
import { execFileSync } from "node:child_process";
import { existsSync, mkdtempSync, readFileSync, rmSync } from "node:fs";
import { createServer } from "node:http";
import { tmpdir } from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";

const repo = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../..");
const tool = path.join(repo, "tools/analytics/local_clickhouse.py");

export const clickHouseInstalled = () => existsSync("/usr/sbin/clickhouse-server");

export function startClickHouse() {
  const folder = mkdtempSync(path.join(tmpdir(), "ballsort-web-clickhouse-"));
  const url = execFileSync("python3", [tool, "start", folder], { encoding: "utf8" }).trim();
  execFileSync("python3", [tool, "schema", folder, path.join(repo, "tools/analytics/schema.sql")]);
  const password = readFileSync(path.join(folder, "password"), "utf8").trim();
  const authorization = "Basic " + Buffer.from("game:" + password).toString("base64");
  return {
    url,
    user: "game",
    password,
    // The rows of a SELECT, as objects.
    async rows(sql) {
      const answer = await fetch(url + "/", { method: "POST", body: sql + " FORMAT JSONEachRow", headers: { Authorization: authorization } });
      const text = await answer.text();
      if (!answer.ok) throw new Error(`clickhouse: ${text}`);
      return text.split("\n").filter((l) => l.trim()).map((l) => JSON.parse(l));
    },
    stop() {
      execFileSync("python3", [tool, "stop", folder]);
      rmSync(folder, { recursive: true, force: true });
    },
  };
}

// Relays every request to `target` and answers as it did, after the whole answer came: the insert
// is committed by then. `plan` says what becomes of the next answers, one entry each, then "pass":
//   "lose": the connection is cut instead of answering (the answer lost after the commit);
//   "hold": the answer waits until release() (a page that goes away meanwhile never gets it).
// With `corsOnEveryAnswer` the relay adds Access-Control-Allow-Origin to the answers ClickHouse
// 18.16 sends without it (its refusals), as a reverse proxy of an operator may.
export async function startRelay(target, { corsOnEveryAnswer = false } = {}) {
  const relay = { plan: [], requests: [], held: [] };
  const server = createServer((request, response) => {
    const chunks = [];
    request.on("data", (c) => chunks.push(c));
    request.on("end", async () => {
      const body = Buffer.concat(chunks).toString();
      const fate = relay.plan.shift() || "pass";
      let answer, text;
      try {
        // The page's Origin goes on: ClickHouse adds the CORS header only to a request that has one.
        const headers = request.headers.origin ? { Origin: request.headers.origin } : {};
        answer = await fetch(target + request.url, { method: request.method, headers, body: request.method === "POST" ? body : undefined });
        text = await answer.text();
      } catch {
        response.socket.destroy();
        return;
      }
      relay.requests.push({ status: answer.status, fate, rows: body.split("\n").filter((l) => l.trim()).map((l) => JSON.parse(l)) });
      if (fate === "lose") {
        response.socket.destroy();
        return;
      }
      const headers = { "Content-Type": "text/plain; charset=UTF-8" };
      const cors = answer.headers.get("access-control-allow-origin") || (corsOnEveryAnswer ? "*" : null);
      if (cors) headers["Access-Control-Allow-Origin"] = cors;
      const send = () => response.writeHead(answer.status, headers).end(text);
      if (fate === "hold") relay.held.push(send);
      else send();
    });
  });
  await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
  relay.url = `http://127.0.0.1:${server.address().port}`;
  relay.close = () => new Promise((resolve) => {
    server.closeAllConnections();
    server.close(resolve);
  });
  return relay;
}

// Polls `check` (sync or async) until it returns something truthy, which it returns.
export async function eventually(what, check, { timeout = 60000, interval = 200 } = {}) {
  const deadline = Date.now() + timeout;
  for (;;) {
    const value = await check();
    if (value) return value;
    if (Date.now() > deadline) throw new Error(`timed out waiting for ${what}`);
    await new Promise((r) => setTimeout(r, interval));
  }
}
