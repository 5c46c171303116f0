/*
 * Keeps the preferences as a map in memory and mirrors changes to the browser's local storage. The
 * constructor fills the map from storage and moves unreadable entries aside; reads are answered
 * from the map alone. Writes and deletions change the map first, then go through store into a
 * waiting set that storeWaiting hands to the browser as one JSON step, and a refused step leaves
 * that set for the next write or retry. Inside a batch, changes collect until the outermost
 * commit.
 */
#include "backends/web/local_storage_prefs.h"

#include <charconv>
#include <cstdlib>

#include <emscripten/emscripten.h>
#include <nlohmann/json.hpp>

#include "platform/log.h"

namespace {

// Each returns a malloc'ed UTF-8 string (freed by the caller), or null.
EM_JS(char*, bsStorageEntries, (const char* prefix), {
    try {
        var p = UTF8ToString(prefix);
        var out = {};
        for (var i = 0; i < localStorage.length; ++i) {
            var k = localStorage.key(i);
            if (k !== null && k.startsWith(p)) out[k.substring(p.length)] = localStorage.getItem(k);
        }
        // An empty store still gives the text {}, so the constructor can tell it from null, its
        // sign of unusable storage.
        var text = JSON.stringify(out);
        // lengthBytesUTF8 leaves out the closing zero, hence the extra byte.
        var size = lengthBytesUTF8(text) + 1;
        var at = _malloc(size);
        stringToUTF8(text, at, size);
        return at;
    } catch (e) {
        return 0;
    }
});

// Storage that throws counts as not having the key, which also ends the search for a free name in
// keepDamagedAside.
EM_JS(int, bsStorageHas, (const char* key), {
    try {
        return localStorage.getItem(UTF8ToString(key)) !== null ? 1 : 0;
    } catch (e) {
        return 0;
    }
});

// 1 when stored, 0 when the browser refused (full, or storage switched off).
EM_JS(int, bsStorageSet, (const char* key, const char* value), {
    try {
        localStorage.setItem(UTF8ToString(key), UTF8ToString(value));
        // Reading the value back confirms the copy, since keepDamagedAside removes the original on
        // the strength of this answer.
        return localStorage.getItem(UTF8ToString(key)) === UTF8ToString(value) ? 1 : 0;
    } catch (e) {
        return 0;
    }
});

EM_JS(void, bsStorageRemove, (const char* key), {
    try {
        localStorage.removeItem(UTF8ToString(key));
    } catch (e) {
    }
});

// One step: when `clearFirst`, removes the entries under `prefix` except those named in `keep`
// (a JSON list of keys), then sets every entry of `changes` (a JSON object of key to text). All of
// it or none: a refusal halfway puts back what this step had changed. 1 when stored, 0 when the
// storage is full, -1 when the browser refused for another reason, 2 when the game has moved to
// another tab (nothing is written then).
EM_JS(int, bsStorageApply, (const char* prefix, int clearFirst, const char* keep, const char* changes), {
    if (typeof ballsortOneTab === "object" && !ballsortOneTab.playsHere()) return 2;
    var undo = [];
    var change = function(k, v) {
        // The old value is noted before the change, null for an absent key, so the undo knows
        // whether to set or remove.
        undo.push([k, localStorage.getItem(k)]);
        if (v === null) localStorage.removeItem(k);
        else localStorage.setItem(k, v);
    };
    try {
        var p = UTF8ToString(prefix);
        if (clearFirst) {
            var kept = JSON.parse(UTF8ToString(keep));
            // Keys are collected first, because removing one while walking localStorage can shift
            // the indexes and skip entries.
            var doomed = [];
            for (var i = 0; i < localStorage.length; ++i) {
                var k = localStorage.key(i);
                if (k !== null && k.startsWith(p) && kept.indexOf(k.substring(p.length)) < 0) doomed.push(k);
            }
            doomed.forEach(function(k) { change(k, null); });
        }
        var entries = JSON.parse(UTF8ToString(changes));
        for (var key in entries) change(p + key, entries[key]);
        return 1;
    } catch (e) {
        // Newest change first: a key cleared from 5 and then set to 7 has the records 5 and null,
        // so going backwards removes the 7 and then restores the 5. It also takes out new entries
        // before the old ones need their room again.
        for (var u = undo.length - 1; u >= 0; --u) {
            try {
                if (undo[u][1] === null) localStorage.removeItem(undo[u][0]);
                else localStorage.setItem(undo[u][0], undo[u][1]);
            } catch (ignored) {
            }
        }
        // Firefox names it NS_ERROR_DOM_QUOTA_REACHED (code 1014); old WebKit only gives code 22.
        var full = e && (e.name === "QuotaExceededError" || e.name === "NS_ERROR_DOM_QUOTA_REACHED" ||
                         e.code === 22 || e.code === 1014);
        return full ? 0 : -1;
    }
});

}  // namespace

namespace bs::web {

// from_chars takes a minus but no plus or leading space, and it must use up the whole text: "-12"
// gives -12, while "+5", "12a" and "2147483648" (out of range) give nothing.
std::optional<int32_t> parseStoredValue(const std::string& text) {
    if (text.empty()) return std::nullopt;
    int32_t value = 0;
    const char* begin = text.data();
    const char* end = begin + text.size();
    const auto r = std::from_chars(begin, end, value);
    if (r.ec != std::errc() || r.ptr != end) return std::nullopt;
    return value;
}

LocalStoragePrefs::LocalStoragePrefs() {
    char* raw = bsStorageEntries(kPrefsPrefix);
    if (!raw) {
        // store and storeWaiting return early on this flag, while values_ goes on serving reads
        // and writes.
        storageUsable_ = false;
        log().error("local storage is not available: progress is kept for this visit only");
        return;
    }
    // The false turns off exceptions: text that does not parse gives a discarded value, which is
    // no object, and the store starts empty.
    const nlohmann::json entries = nlohmann::json::parse(raw, nullptr, false);
    std::free(raw);
    if (!entries.is_object()) return;
    for (const auto& [key, text] : entries.items()) {
        const std::string value = text.is_string() ? text.get<std::string>() : std::string();
        if (const auto parsed = parseStoredValue(value)) values_[key] = *parsed;
        else keepDamagedAside(key, value);
    }
}

// Copies before removing, so the text is never lost in between. A second damaged "score" finds
// ballsort-damaged/score taken and goes to ballsort-damaged/score.2. That prefix does not begin
// with ballsort/, so neither the constructor nor a clear picks the copies up.
void LocalStoragePrefs::keepDamagedAside(const std::string& key, const std::string& text) {
    std::string aside = kDamagedPrefix + key;
    for (int n = 2; bsStorageHas(aside.c_str()); ++n) aside = kDamagedPrefix + key + "." + std::to_string(n);
    const std::string entry = kPrefsPrefix + key;
    if (bsStorageSet(aside.c_str(), text.c_str())) {
        bsStorageRemove(entry.c_str());
        log().error("saved preference \"" + key + "\" is damaged (\"" + text.substr(0, 40) +
                    "\" is not a 32-bit integer): kept in local storage as \"" + aside + "\", the game goes on without it");
    } else {
        memoryOnly_.insert(key);
        log().error("saved preference \"" + key + "\" is damaged and cannot be copied aside: left untouched, "
                    "this visit keeps its value in memory only");
    }
}

int32_t LocalStoragePrefs::read(const std::string& key, int32_t fallback) const {
    const auto it = values_.find(key);
    return it == values_.end() ? fallback : it->second;
}

bool LocalStoragePrefs::has(const std::string& key) const { return values_.count(key) != 0; }

void LocalStoragePrefs::write(const std::string& key, int32_t value) {
    // The map changes even while a batch is open or storage refuses, so read sees the new value at
    // once.
    values_[key] = value;
    if (batchDepth_ > 0) batch_[key] = value;
    else store({{key, value}}, false);
}

void LocalStoragePrefs::deleteAll() {
    values_.clear();
    if (batchDepth_ > 0) {
        // Earlier writes of the batch would be wiped anyway, and later ones are applied after the
        // clear: write a, deleteAll, write b stores just b.
        batch_.clear();
        batchClears_ = true;
    } else {
        store({}, true);
    }
}

void LocalStoragePrefs::commitBatch() {
    // Nested batches count down and the outermost one stores; a commit without an open batch does
    // nothing.
    if (batchDepth_ == 0 || --batchDepth_ > 0) return;
    store(batch_, batchClears_);
    batch_.clear();
    batchClears_ = false;
}

void LocalStoragePrefs::store(const std::map<std::string, int32_t>& changes, bool clearFirst) {
    if (!storageUsable_ || handedOver_) return;
    if (clearFirst) {
        // Waiting writes older than the clear are dropped, or they would come back after it.
        waiting_.clear();
        waitingClears_ = true;
    }
    for (const auto& [key, value] : changes) waiting_[key] = value;
    storeWaiting();
}

void LocalStoragePrefs::retryWaitingWrites(double nowMs) {
    // lastTryMs_ is also set by tries that a write started, so a retry waits 500 ms from the
    // latest attempt.
    if ((waiting_.empty() && !waitingClears_) || nowMs - lastTryMs_ < kRetryMs) return;
    storeWaiting();
}

void LocalStoragePrefs::storeWaiting() {
    if (!storageUsable_ || handedOver_) return;
    nlohmann::json keep = nlohmann::json::array(), entries = nlohmann::json::object();
    for (const std::string& key : memoryOnly_) keep.push_back(key);  // the only copy of a damaged value
    for (const auto& [key, value] : waiting_)
        if (!memoryOnly_.count(key)) entries[key] = std::to_string(value);
    // Nothing waits except perhaps memory-only keys, which are not sent; dropping them stops the
    // frame loop from retrying for them.
    if (entries.empty() && !waitingClears_) {
        waiting_.clear();
        return;
    }
    lastTryMs_ = emscripten_get_now();
    const int result = bsStorageApply(kPrefsPrefix, waitingClears_ ? 1 : 0, keep.dump().c_str(), entries.dump().c_str());
    if (result == 1 || result == 2) {
        waiting_.clear();
        waitingClears_ = false;
        if (result == 2) {
            handedOver_ = true;
            log().info("the game moved to another tab: this tab stores nothing more");
        } else if (!saveProblem_.empty()) {
            saveProblem_.clear();
            log().info("local storage takes the game's progress again: the waiting writes are stored");
        }
        return;
    }
    const std::string problem = result == 0 ? "the browser's storage is full" : "the browser refused to store it";
    // Retries repeat while the refusal lasts, so a line is logged only when the reason changes.
    if (problem != saveProblem_)
        log().error("local storage refused to save the game's progress (" + problem +
                    "): the writes wait in memory and are stored once it takes them");
    saveProblem_ = problem;
}

}  // namespace bs::web
