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
        var text = JSON.stringify(out);
        var size = lengthBytesUTF8(text) + 1;
        var at = _malloc(size);
        stringToUTF8(text, at, size);
        return at;
    } catch (e) {
        return 0;
    }
});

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
// (a JSON list of keys), then sets every entry of `changes` (a JSON object of key to text).
// 1 when all of it was stored.
EM_JS(int, bsStorageApply, (const char* prefix, int clearFirst, const char* keep, const char* changes), {
    try {
        var p = UTF8ToString(prefix);
        if (clearFirst) {
            var kept = JSON.parse(UTF8ToString(keep));
            var doomed = [];
            for (var i = 0; i < localStorage.length; ++i) {
                var k = localStorage.key(i);
                if (k !== null && k.startsWith(p) && kept.indexOf(k.substring(p.length)) < 0) doomed.push(k);
            }
            doomed.forEach(function(k) { localStorage.removeItem(k); });
        }
        var entries = JSON.parse(UTF8ToString(changes));
        for (var key in entries) localStorage.setItem(p + key, entries[key]);
        return 1;
    } catch (e) {
        return 0;
    }
});

}  // namespace

namespace bs::web {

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
        storageUsable_ = false;
        log().error("local storage is not available: progress is kept for this visit only");
        return;
    }
    const nlohmann::json entries = nlohmann::json::parse(raw, nullptr, false);
    std::free(raw);
    if (!entries.is_object()) return;
    for (const auto& [key, text] : entries.items()) {
        const std::string value = text.is_string() ? text.get<std::string>() : std::string();
        if (const auto parsed = parseStoredValue(value)) values_[key] = *parsed;
        else keepDamagedAside(key, value);
    }
}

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
    values_[key] = value;
    if (batchDepth_ > 0) batch_[key] = value;
    else store({{key, value}}, false);
}

void LocalStoragePrefs::deleteAll() {
    values_.clear();
    if (batchDepth_ > 0) {
        batch_.clear();
        batchClears_ = true;
    } else {
        store({}, true);
    }
}

void LocalStoragePrefs::commitBatch() {
    if (batchDepth_ == 0 || --batchDepth_ > 0) return;
    store(batch_, batchClears_);
    batch_.clear();
    batchClears_ = false;
}

void LocalStoragePrefs::store(const std::map<std::string, int32_t>& changes, bool clearFirst) {
    if (!storageUsable_) return;
    nlohmann::json keep = nlohmann::json::array(), entries = nlohmann::json::object();
    for (const std::string& key : memoryOnly_) keep.push_back(key);  // the only copy of a damaged value
    for (const auto& [key, value] : changes)
        if (!memoryOnly_.count(key)) entries[key] = std::to_string(value);
    if (entries.empty() && !clearFirst) return;
    if (bsStorageApply(kPrefsPrefix, clearFirst ? 1 : 0, keep.dump().c_str(), entries.dump().c_str())) return;
    if (!reportedSaveFailure_) {
        reportedSaveFailure_ = true;
        log().error("local storage refused to save the game's progress: what happens from now on may be lost when the page closes");
    }
}

}  // namespace bs::web
