// Every key of the saved progress. All values are 32-bit integers in the preference store; the
// first-run routine writes each of them once per installation.
#pragma once

#include <string>

namespace bs::prefkeys {

inline constexpr const char* kInstalled = "installed";
inline constexpr const char* kTutorialDone = "tutorial_done";
inline constexpr const char* kHasRated = "hasRated";
inline constexpr const char* kLevel = "level";
inline constexpr const char* kUserCoin = "user_coin";
inline constexpr const char* kRewardedPercentTotal = "rewarded_percent_total";
inline constexpr const char* kVibration = "vibration";
inline constexpr const char* kBallTheme = "ball_theme";
inline constexpr const char* kBucketTheme = "bucket_theme";
// The colour-blind symbols on the balls: 1 = on. Not written at the first run; missing reads as off.
inline constexpr const char* kSymbolsOn = "symbols_on";

// Settings added beside vibration; the first-run routine leaves them absent, read as 0 (off).
// 1 = confetti, shakes, the water's motion and the pulsing offers are switched off.
inline constexpr const char* kReduceEffects = "reduce_effects";

// Unlock markers of the twelve ball and twelve bucket themes: "ball_7", "bucket_10" (no leading zeros).
inline std::string ballUnlockKey(int theme) { return "ball_" + std::to_string(theme); }
inline std::string bucketUnlockKey(int theme) { return "bucket_" + std::to_string(theme); }

// A stored level index at or past this means every level is finished.
inline constexpr int kLevelCount = 600;

}  // namespace bs::prefkeys
