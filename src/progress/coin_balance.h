// The coin balance, read and credited one way everywhere. A damaged balance (negative, say, in an
// edited store) reads as the first-run 10 on every label and in every sum, so what the player sees
// is what is spent and stored; a credit stops at the largest balance a 32-bit value holds instead
// of wrapping round to a negative one.
#pragma once

#include <cstdint>

#include "platform/preference_store.h"

namespace bs {

// The stored "user_coin" within its range (0 when absent, 10 when out of range).
int32_t coinBalance(const PreferenceStore& prefs);

// `balance` + `amount`, held within 0 .. INT32_MAX.
int32_t creditedBalance(int32_t balance, int64_t amount);

// Stores coinBalance + `amount` (held within range) and returns the new balance.
int32_t creditCoins(PreferenceStore& prefs, int64_t amount);

}  // namespace bs
