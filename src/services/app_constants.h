// The advertising settings of the whole process, and the first-run routine of saved progress.
// One record per process: it outlives every reload of the game scene and is never stored.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

namespace bs {

class PreferenceStore;

struct AppConstants {
    // Theme names that no logic reads; the ids they name run 0..11 wherever themes are stored.
    enum E_ball_type {
        ball_1, ball_2, ball_3, ball_4, ball_5, ball_6, ball_7, ball_8, ball_9, ball_10, ball_11, ball_12
    };
    enum E_bucket_type { type_1, type_2, type_3 };

    // Built-in defaults; the remote configuration overwrites them after its first fetch.
    static inline bool showIntersitiaInSceneLoaded = false;
    static inline bool advertiseEnabled = true;
    static inline bool bannerEnabled = true;
    static inline std::string ads_intersitial_type = "admob";
    static inline bool ads_test_mode = false;
    static inline int32_t ads_min_level = 2;
    // The pacing of interstitials, off unless the remote values set it: at least this many seconds
    // of play and this many level ends between two. The defaults change nothing.
    static inline int32_t ads_interstitial_min_seconds = 0;
    static inline int32_t ads_interstitial_every_n_levels = 1;
    // Written by the services' dependency check, which may finish on another thread.
    static inline std::atomic<bool> isServicesInitialized{false};

    // Which start of the game the process is in; restoreBuiltInDefaults begins the next one. The
    // dependency check carries the start that asked, so an answer that comes only after a restart
    // cannot mark the services of the new start initialised.
    static uint64_t currentRun();
    // Sets isServicesInitialized if `run` is still the current start; false when it is not.
    static bool markServicesInitialized(uint64_t run);

    // Writes the first-run values once per installation; always sets the haptic flag from "vibration".
    static void isFirstRun(PreferenceStore& prefs);

    // The state a new process starts with. The simulator and the tests start a run in-process.
    static void restoreBuiltInDefaults();

private:
    // Starts are numbered in steps of two; the number is odd while an answer is marking the flag,
    // so a restart waits out that one store and never falls between an answer's check and its store.
    static inline std::atomic<uint64_t> run_{0};
};

}  // namespace bs
