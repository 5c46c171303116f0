// Reading saved values within their ranges. A value outside its range (a negative level or coin
// balance, a theme id outside 0..11, a flag other than 0 or 1; "tutorial_done" has no such limit:
// anything but 0 means done) is read as the key's first-run value;
// the stored value is left as it is until the game writes that key itself.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/preference_store.h"

namespace bs {

// The stored value of `key` when it lies in its range, its first-run value when it does not, and
// `fallback` when the key is absent. Keys without a range (and unknown keys) read as stored.
int32_t savedValue(const PreferenceStore& prefs, const std::string& key, int32_t fallback);

// The value the first-run routine writes for `key`, for keys with a range.
std::optional<int32_t> firstRunValueOf(const std::string& key);

// One error line for each stored value outside its range; the first-run routine calls it whenever
// the game scene is made, so the player's log says once per level attempt what the game reads instead.
void reportOutOfRangeValues(const PreferenceStore& prefs);

}  // namespace bs
