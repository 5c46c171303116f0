// Transfer codes: the saved progress as a short text a player copies from one device and types on
// another (no account, no server). Shared by every host, so a desktop code opens in the browser and
// back.
//
// A code is 24 symbols of Crockford's base 32 in six groups of four ("7K2M-..."), 120 bits: a format
// version, the progress, bits kept for later settings, and a CRC-24 of all of them. The CRC refuses
// every single mistyped symbol and every swap of two neighbours (burst errors up to 24 bits), and all
// but one in 16 million other mistakes. Reading is forgiving where it cannot be wrong: lower case,
// spaces and dashes, O for 0 and I or L for 1.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace bs {

class PreferenceStore;

// The part of the saved progress a code carries (preference keys in progress/preference_keys.h).
struct TransferProgress {
    int32_t level = 0;              // "level": 0..600 (600: every level finished)
    int32_t coins = 0;              // "user_coin": 0..2^31-1
    int32_t rewardPercent = 0;      // "rewarded_percent_total": 0..99
    int32_t ballTheme = 0;          // "ball_theme": 0..11
    int32_t bucketTheme = 0;        // "bucket_theme": 0..11
    uint16_t ballUnlocks = 1;       // bit i: "ball_i" unlocked
    uint16_t bucketUnlocks = 1;     // bit i: "bucket_i" unlocked
    bool vibration = true;          // "vibration"
    bool tutorialDone = false;      // "tutorial_done"
    bool hasRated = false;          // "hasRated"

    bool operator==(const TransferProgress&) const = default;
};

inline constexpr int kTransferCodeSymbols = 24;

// The code of `progress` ("XXXX-XXXX-XXXX-XXXX-XXXX-XXXX"); values out of range are carried as the
// nearest one in range.
std::string encodeTransferCode(const TransferProgress& progress);
// The progress a typed code carries, or nothing when it is not a code this game made (wrong length,
// a symbol outside the alphabet, a checksum that does not match, an unknown version, a value out of
// range).
std::optional<TransferProgress> decodeTransferCode(std::string_view typed);
// The typed text reduced to code symbols (upper case, O as 0, I and L as 1, separators dropped);
// nothing when it holds a character no code has.
std::optional<std::string> normaliseTransferSymbols(std::string_view typed);

// The store's progress as a code carries it.
TransferProgress readTransferProgress(const PreferenceStore& store);
// Writes every key the code carries (and marks the store installed) in one batch: all or nothing.
void writeTransferProgress(PreferenceStore& store, const TransferProgress& progress);

}  // namespace bs
