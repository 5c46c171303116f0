// The page's side of the browser's analytics (browser_analytics.h): the queue of ClickHouse rows in
// local storage, the settings file, and the upload through fetch. Everything here runs from the
// page's timers and fetch answers, never inside a frame: a slow or absent server cannot hold up
// the game.
//
// The insert goes as a CORS "simple" request, the only kind ClickHouse 18.16 answers from a page
// (it answers the preflight OPTIONS of any other with 501): a POST of text/plain, no header of our
// own, the user and password as query parameters, add_http_cors_header=1 so that the server's
// answer may be read here. The page deletes only the rows of a batch the server answered 200 (the
// whole answer read); any other outcome keeps them, and they go again with the same
// (install_id, sequence) keys, which the table's ReplacingMergeTree keeps once.
Module.ballsortAnalytics = (function () {
  "use strict";
  const KEY = "ballsort.analytics";
  const FIRST_BACKOFF_SECONDS = 2;
  const MAX_BACKOFF_SECONDS = 300;
  const MAX_SETTINGS_BYTES = 64 * 1024;

  const settingsAnswers = { next: 1, done: {} };
  let target = null;  // { url, where, user, table, batchSize, timeoutMs } once configured
  let sending = false;
  let timer = 0;
  let backoffSeconds = 0;
  let lastFailure = "";

  // The stored queue: row texts (one JSON object each, as sent), oldest first. A damaged queue
  // starts afresh. Entries that are not text come from builds that kept events, not rows.
  function read() {
    try {
      const queue = JSON.parse(localStorage.getItem(KEY) || "[]");
      return Array.isArray(queue) ? queue : [];
    } catch (e) {
      return [];
    }
  }

  // Once the game has moved to another tab, that tab owns the queue: this one must not write over it.
  function playsHere() {
    return typeof ballsortOneTab !== "object" || ballsortOneTab.playsHere();
  }

  function write(queue) {
    if (!playsHere()) return;
    localStorage.setItem(KEY, JSON.stringify(queue));
  }

  // Appends one row, keeping the newest `limit`; 1 when stored.
  function store(row, limit) {
    if (!playsHere()) return 1;  // the playing tab records from now on
    try {
      const queue = read();
      queue.push(row);
      if (queue.length > limit) queue.splice(0, queue.length - limit);
      write(queue);
    } catch (e) {
      return 0;
    }
    wake();
    return 1;
  }

  // The events of an earlier build's queue (objects of name and parameters), as JSON text.
  function oldEvents() {
    return JSON.stringify(read().filter((e) => typeof e !== "string"));
  }

  // Puts `rows` in the places of the earlier build's events, in one write; 1 when stored.
  function replaceOld(rows) {
    try {
      let next = 0;
      write(read().map((e) => (typeof e === "string" ? e : rows[next++])).filter((e) => typeof e === "string"));
      return 1;
    } catch (e) {
      return 0;
    }
  }

  function fetchSettings(file) {
    const id = settingsAnswers.next++;
    fetch(file, { cache: "no-cache", credentials: "same-origin" })
      .then((r) => {
        if (r.status === 404) return "0there is none beside the page";
        if (!r.ok) return "0the site answered " + r.status;
        return r.text().then((text) =>
          text.length > MAX_SETTINGS_BYTES ? "0it is larger than " + MAX_SETTINGS_BYTES + " bytes" : "1" + text);
      })
      .catch((e) => "0it could not be fetched (" + String((e && e.message) || e) + ")")
      .then((answer) => {
        settingsAnswers.done[id] = answer;
      });
    return id;
  }

  // "1<text>" or "0<reason>" once answered, else null.
  function takeSettings(id) {
    const answer = settingsAnswers.done[id];
    if (answer === undefined) return null;
    delete settingsAnswers.done[id];
    return answer;
  }

  // Starts uploading to the settings' ClickHouse. The address must be http(s) and carry no user or
  // password of its own; it is never logged with the query, which holds the password.
  function configure(settings) {
    let url = null;
    try {
      url = new URL(settings.address);
    } catch (e) {
      url = null;
    }
    if (!url || (url.protocol !== "http:" && url.protocol !== "https:") || url.username || url.password) {
      console.error("analytics: analytics_upload_url must be an http(s) address without a user or password in it; " +
                    "the events stay in this browser");
      return;
    }
    const where = url.origin + url.pathname;
    if (location.protocol === "https:" && url.protocol === "http:") {
      console.error("analytics: this page is served over https and may not send to " + where +
                    "; the events stay in this browser");
      return;
    }
    const table = settings.database + "." + settings.table;
    if (!url.pathname.endsWith("/")) url.pathname += "/";
    url.searchParams.set("query", "INSERT INTO " + table + " FORMAT JSONEachRow");
    url.searchParams.set("user", settings.user);
    url.searchParams.set("password", settings.password);
    url.searchParams.set("add_http_cors_header", "1");
    target = { url: url.href, where: where, user: settings.user, table: table,
               batchSize: settings.batchSize, timeoutMs: settings.timeoutMs };
    console.info("analytics: uploaded to ClickHouse at " + where + " into " + table);
    wake();
  }

  function wake() {
    if (!target || sending || timer) return;
    timer = setTimeout(send, 0);
  }

  function send() {
    timer = 0;
    if (!playsHere()) return;
    const batch = read().filter((e) => typeof e === "string").slice(0, target.batchSize);
    if (batch.length === 0) return;
    sending = true;
    const abort = new AbortController();
    const clock = setTimeout(() => abort.abort(), target.timeoutMs);
    fetch(target.url, { method: "POST", body: batch.join("\n") + "\n", mode: "cors", credentials: "omit",
                        cache: "no-store", signal: abort.signal })
      .then((r) => r.text().then((body) => ({ status: r.status, body: body })))
      .then((answer) => (answer.status === 200 ? acknowledged(batch) : failed(judge(answer))))
      .catch(() => failed(abort.signal.aborted
        ? { kind: "timeout", error: false,
            line: "ClickHouse at " + target.where + " did not answer within " + target.timeoutMs / 1000 + " s" }
        : { kind: "unreachable", error: false,
            line: "ClickHouse at " + target.where + " could not be reached, or its answer could not be read " +
                  "(it leaves the CORS header off its refusals: a wrong user or password, a missing table)" }))
      .finally(() => clearTimeout(clock));
  }

  function firstLine(body) {
    return body.split(/\r?\n/)[0].replace(/[\x00-\x1f]/g, "?").slice(0, 200);
  }

  function saysCode(body, codes) {
    return codes.some((code) => body.startsWith("Code: " + code + ","));
  }

  function judge(answer) {
    const where = "ClickHouse at " + target.where;
    if (answer.status === 401 || answer.status === 403 || saysCode(answer.body, [192, 193, 194, 195, 516]))
      return { kind: "refused", error: true,
               line: where + " refused user \"" + target.user + "\" (wrong password or unknown user)" };
    if (answer.status === 404 || saysCode(answer.body, [60, 81]))
      return { kind: "no table", error: true,
               line: "the table " + target.table + " does not exist on " + where + " (tools/analytics/schema.sql creates it)" };
    return { kind: "status " + answer.status, error: false,
             line: where + ": the server answered " + answer.status + " (" + firstLine(answer.body) + ")" };
  }

  // The server has the batch: only now may its rows go (rows stored meanwhile stay).
  function acknowledged(batch) {
    sending = false;
    const sent = new Set(batch);
    try {
      write(read().filter((e) => !sent.has(e)));
    } catch (e) {
      // Kept: sent again later, and counted once.
    }
    backoffSeconds = 0;
    if (lastFailure) console.info("analytics: uploads to " + target.table + " work again");
    lastFailure = "";
    wake();
  }

  // One line for each new kind of failure, not one per try; the pause doubles up to a ceiling.
  function failed(failure) {
    sending = false;
    backoffSeconds = backoffSeconds ? Math.min(backoffSeconds * 2, MAX_BACKOFF_SECONDS) : FIRST_BACKOFF_SECONDS;
    if (failure.kind !== lastFailure) {
      lastFailure = failure.kind;
      const line = "analytics: upload failed: " + failure.line + "; the events are kept, next try in " +
                   backoffSeconds + " s";
      if (failure.error) console.error(line);
      else console.info(line);
    }
    timer = setTimeout(send, backoffSeconds * 1000);
  }

  return { store: store, oldEvents: oldEvents, replaceOld: replaceOld, fetchSettings: fetchSettings,
           takeSettings: takeSettings, configure: configure };
})();
