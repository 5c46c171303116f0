/*
 * A credit reads the range-checked balance, adds the amount, clamps the sum and stores it.
 */
#include "progress/coin_balance.h"

#include <algorithm>
#include <limits>

#include "progress/preference_keys.h"
#include "progress/saved_values.h"

namespace bs {

int32_t coinBalance(const PreferenceStore& prefs) { return savedValue(prefs, prefkeys::kUserCoin, 0); }

int32_t creditedBalance(int32_t balance, int64_t amount) {
    // Added in 64 bits: 2147483647 + 5 would overflow an int32_t before the clamp could hold it.
    const int64_t sum = int64_t(balance) + amount;
    return int32_t(std::clamp<int64_t>(sum, 0, std::numeric_limits<int32_t>::max()));
}

int32_t creditCoins(PreferenceStore& prefs, int64_t amount) {
    const int32_t balance = creditedBalance(coinBalance(prefs), amount);
    prefs.write(prefkeys::kUserCoin, balance);
    return balance;
}

}  // namespace bs
