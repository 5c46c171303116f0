// Stars for how well a level was played against its proven shortest solution, and the best stars of
// all 600 levels in the preference store: 2 bits a level, 16 levels to a 32-bit value, under the
// keys "stars_0" (levels 0-15) .. "stars_37" (levels 592-599). A key is written only when one of
// its levels gets better stars, so a player who never finishes a level has none of them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace bs {

class PreferenceStore;

inline constexpr int32_t kStarLevelsPerKey = 16;

// 3 when `moves` <= `par` and no hint was used; 2 when `moves` <= ceil(1.5 par) or a hint was used;
// 1 otherwise. `par` is the proven shortest solution's length from the level's start.
int32_t starsFor(int32_t moves, int32_t par, bool hintUsed);

std::string starsKey(int32_t level);
int32_t bestStars(const PreferenceStore& prefs, int32_t level);  // 0: never finished with stars
// All 600 levels' best stars, level 0 first.
std::vector<int32_t> allBestStars(const PreferenceStore& prefs);
// Keeps the better of the stored and the new stars; writes only when they improve.
void recordStars(PreferenceStore& prefs, int32_t level, int32_t stars);

}  // namespace bs
