/*
 * Rates an attempt and keeps the best rating of each level in two bits of a shared preference
 * value. starsKey chooses the value and shiftOf the place inside it; bestStars reads the bits
 * there, and recordStars replaces them while leaving the neighbouring levels alone.
 */
#include "assist/level_stars.h"

#include <algorithm>

#include "platform/preference_store.h"
#include "progress/preference_keys.h"

namespace bs {

// With a par of 7, up to 7 moves earn 3 stars, 8 to 11 earn 2, and 12 or more earn 1. A hint gives
// 2 stars whatever the number of moves.
int32_t starsFor(int32_t moves, int32_t par, bool hintUsed) {
    if (moves <= par && !hintUsed) return 3;
    // ceil(1.5 p) in integers: (3p + 1) / 2.
    if (hintUsed || moves <= (3 * par + 1) / 2) return 2;
    return 1;
}

std::string starsKey(int32_t level) { return "stars_" + std::to_string(level / kStarLevelsPerKey); }

namespace {
// Level 37 is stored under "stars_2" at shift 10, since 37 / 16 is 2 with 5 left over.
int shiftOf(int32_t level) { return 2 * (level % kStarLevelsPerKey); }
bool inRange(int32_t level) { return level >= 0 && level < prefkeys::kLevelCount; }
}  // namespace

int32_t bestStars(const PreferenceStore& prefs, int32_t level) {
    // The range is tested before shiftOf is used, because a negative level would give a negative
    // shift.
    if (!inRange(level)) return 0;
    const uint32_t packed = uint32_t(prefs.read(starsKey(level), 0));
    return int32_t((packed >> shiftOf(level)) & 3u);
}

std::vector<int32_t> allBestStars(const PreferenceStore& prefs) {
    std::vector<int32_t> out(size_t(prefkeys::kLevelCount), 0);
    for (int32_t level = 0; level < prefkeys::kLevelCount; ++level) out[size_t(level)] = bestStars(prefs, level);
    return out;
}

void recordStars(PreferenceStore& prefs, int32_t level, int32_t stars) {
    // A value above 3 would not fit in two bits and would spill into the next level's stars.
    stars = std::clamp(stars, 0, 3);
    if (!inRange(level) || stars <= bestStars(prefs, level)) return;
    uint32_t packed = uint32_t(prefs.read(starsKey(level), 0));
    // The old bits must be cleared first: putting 2 over a stored 1 with the OR alone would give
    // 3.
    packed &= ~(3u << shiftOf(level));
    packed |= uint32_t(stars) << shiftOf(level);
    prefs.write(starsKey(level), int32_t(packed));
}

}  // namespace bs
