/*
 * Queues each fetch as a pending entry, whether it is answered on the spot or waits for the page's
 * fetch(), and completes it in a later pump. That way a continuation never runs inside the call
 * that registered it. A finished document is parsed and stored as fetched values, which take
 * effect only through the separate activation call.
 */
#include "backends/web/browser_remote_config.h"

#include <cstdlib>

#include <emscripten/emscripten.h>

#include "platform/log.h"

namespace {

// Starts fetch() of `address`; the answer waits in the page under the returned number until taken.
EM_JS(int, bsFetchStart, (const char* address, double timeoutMs, double maxBytes), {
    const fetches = Module.bsFetches || (Module.bsFetches = { next: 1, done: {} });
    const id = fetches.next++;
    const url = UTF8ToString(address);
    const abort = new AbortController();
    const timer = setTimeout(() => abort.abort(), timeoutMs);
    fetch(url, { signal: abort.signal, cache: "no-store", credentials: "omit" })
        .then((r) => {
            if (!r.ok) throw new Error("HTTP status " + r.status);
            return r.text();
        })
        .then((text) => {
            if (text.length > maxBytes) throw new Error("the document is " + text.length + " bytes, more than the limit of " + maxBytes);
            fetches.done[id] = { ok: true, text: text };
        })
        .catch((e) => {
            fetches.done[id] = { ok: false, text: abort.signal.aborted ? "timed out" : String(e && e.message || e) };
        })
        .finally(() => clearTimeout(timer));
    return id;
});

// The answer of fetch `id` as "1<body>" or "0<reason>" in memory the caller frees; null while pending.
EM_JS(char*, bsFetchTake, (int id), {
    const fetches = Module.bsFetches;
    const answer = fetches && fetches.done[id];
    if (!answer) return 0;
    delete fetches.done[id];
    const text = (answer.ok ? "1" : "0") + answer.text;
    const size = lengthBytesUTF8(text) + 1;
    const at = _malloc(size);
    stringToUTF8(text, at, size);
    return at;
});

// Matches the prefix exactly, in lower case; rfind with position 0 looks only at the start of the
// text.
bool isHttpAddress(const std::string& s) { return s.rfind("http://", 0) == 0 || s.rfind("https://", 0) == 0; }

}  // namespace

namespace bs::web {

void BrowserRemoteConfig::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> continuation) {
    // Nothing to open in the page (the values live for the visit): available, on the next frame.
    dependencyChecks_.push_back(std::move(continuation));
}

void BrowserRemoteConfig::FetchAsync(double cacheExpirationSeconds, std::function<void(const FetchTask&)> onMainThread) {
    Pending p;
    p.continuation = std::move(onMainThread);
    const std::string& source = settings_.remoteConfigSource;
    // now_ is the time of the last pump, and lastSuccess_ is negative until a fetch succeeds. With
    // an expiry of 3600, a success at 100 and now_ at 500, the age of 400 is served from the
    // cache; an expiry of 0 always goes past it.
    if (cacheExpirationSeconds > 0 && lastSuccess_ >= 0 && now_ - lastSuccess_ < cacheExpirationSeconds) {
        p.ok = true;  // a recent enough success is served from the cache
        // An ok entry with an empty body is the mark of a cache hit that finish looks for.
        p.body.clear();
    } else if (source.empty()) {
        p.ok = true;
        // An empty object goes through the normal parsing, so this case also counts as a success
        // and starts a new cache period.
        p.body = "{}";
    } else if (!isHttpAddress(source)) {
        p.error = source + ": the browser fetches only http(s) addresses";
    } else {
        p.request = bsFetchStart(source.c_str(), settings_.fetchTimeoutSeconds * 1000, double(settings_.fetchMaxBytes));
    }
    fetches_.push_back(std::move(p));
}

void BrowserRemoteConfig::finish(Pending& p) {
    FetchTask task;
    // Starts from the current info so that fields not set below keep their values.
    ConfigInfo info = state_.info();
    services::ConfigValues values;
    std::string error = p.error;
    // The time of the last success is left alone here, so repeated cache hits do not lengthen the
    // cache period.
    if (p.ok && p.body.empty()) {
        task.IsCompleted = true;  // from the cache: nothing changes
    } else if (p.ok && services::parseConfigDocument(p.body, size_t(settings_.fetchMaxBytes), state_.defaults(), values, error)) {
        state_.setFetched(std::move(values));
        info.lastFetchStatus = LastFetchStatus::Success;
        state_.setInfo(info);
        lastSuccess_ = now_;
        task.IsCompleted = true;
    } else {
        // Reached both by a failed request and by a document that would not parse; in the second
        // case the parser has filled in error. Values fetched earlier are not touched.
        log().error("remote configuration: fetch failed: " + error);
        info.lastFetchStatus = LastFetchStatus::Failure;
        info.lastFetchFailureReason = FetchFailureReason::Error;
        state_.setInfo(info);
        task.IsFaulted = true;
    }
    if (p.continuation) p.continuation(task);
}

void BrowserRemoteConfig::pump(double nowSeconds) {
    now_ = nowSeconds;
    // The list is swapped out first, so a continuation that asks for another check adds to a fresh
    // list, and that one runs on the next pump.
    for (auto& check : std::exchange(dependencyChecks_, {}))
        if (check) check(DependencyStatus::Available);
    if (fetches_.empty()) return;
    std::vector<Pending> ready;
    // Entries are only collected here. Their continuations run after the erase, because one that
    // calls FetchAsync would push into the list while it is being walked.
    std::erase_if(fetches_, [&](Pending& p) {
        if (p.request != 0) {
            char* answer = bsFetchTake(p.request);
            // Still in flight: the entry stays in the list and is asked again next frame.
            if (!answer) return false;
            p.ok = answer[0] == '1';
            (p.ok ? p.body : p.error) = answer + 1;
            if (!p.ok) p.error = settings_.remoteConfigSource + ": " + p.error;
            std::free(answer);
            // The single space keeps this answer apart from the cache mark and makes the parser
            // reject it.
            if (p.ok && p.body.empty()) p.body = " ";  // an empty document is malformed, not a cache hit
        }
        ready.push_back(std::move(p));
        return true;
    });
    for (Pending& p : ready) finish(p);
}

}  // namespace bs::web
