#include "progress/saved_values.h"

#include "platform/log.h"
#include "progress/preference_keys.h"

namespace bs {
namespace {

struct SavedRange {
    int32_t low, high;
    int32_t firstRun;
    const char* text;  // the range as the log line says it
};

constexpr int32_t kNoLimit = INT32_MAX;
constexpr SavedRange kFlag0{0, 1, 0, "0 or 1"};
constexpr SavedRange kFlag1{0, 1, 1, "0 or 1"};
constexpr SavedRange kThemeId{0, 11, 0, "0 to 11"};

// "ball_" or "bucket_" followed by a theme id in decimal without leading zeros.
std::optional<int> unlockTheme(const std::string& key) {
    for (const std::string prefix : {"ball_", "bucket_"}) {
        if (!key.starts_with(prefix)) continue;
        const std::string digits = key.substr(prefix.size());
        for (int id = 0; id < 12; ++id)
            if (digits == std::to_string(id)) return id;
    }
    return std::nullopt;
}

std::optional<SavedRange> rangeOf(const std::string& key) {
    using namespace prefkeys;
    // 600 or more is a valid level: every level is finished.
    if (key == kLevel) return SavedRange{0, kNoLimit, 0, "0 or more"};
    if (key == kUserCoin) return SavedRange{0, kNoLimit, 10, "0 or more"};
    if (key == kBallTheme || key == kBucketTheme) return kThemeId;
    // Any value but 0 means the tutorial has been started: a damaged 5 must not replay it and pay
    // level 0's reward a second time.
    if (key == kTutorialDone) return SavedRange{INT32_MIN, kNoLimit, 0, "any value"};
    if (key == kHasRated) return kFlag0;
    if (key == kVibration) return kFlag1;
    if (const auto theme = unlockTheme(key)) return *theme == 0 ? kFlag1 : kFlag0;
    return std::nullopt;
}

bool inRange(const SavedRange& range, int32_t value) { return value >= range.low && value <= range.high; }

}  // namespace

int32_t savedValue(const PreferenceStore& prefs, const std::string& key, int32_t fallback) {
    if (!prefs.has(key)) return fallback;
    const int32_t value = prefs.read(key, fallback);
    const auto range = rangeOf(key);
    return !range || inRange(*range, value) ? value : range->firstRun;
}

std::optional<int32_t> firstRunValueOf(const std::string& key) {
    const auto range = rangeOf(key);
    return range ? std::optional<int32_t>(range->firstRun) : std::nullopt;
}

void reportOutOfRangeValues(const PreferenceStore& prefs) {
    for (const auto& [key, value] : prefs.all()) {
        const auto range = rangeOf(key);
        if (!range || inRange(*range, value)) continue;
        log().error("saved value of \"" + key + "\" is " + std::to_string(value) + ", outside " + range->text +
                    "; the game reads it as " + std::to_string(range->firstRun) + " until it stores a new one");
    }
}

}  // namespace bs
