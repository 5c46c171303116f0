/*
 * Resets the advertising settings for a new start and decides whether a late dependency answer
 * still counts. Both sides change run_ by compare-and-exchange, so one waits for or defeats the
 * other.
 */
#include "services/app_constants.h"

namespace bs {

void AppConstants::restoreBuiltInDefaults() {
    showIntersitiaInSceneLoaded = false;
    advertiseEnabled = true;
    bannerEnabled = true;
    ads_intersitial_type = "admob";
    ads_test_mode = false;
    ads_min_level = 2;
    ads_interstitial_min_seconds = 0;
    ads_interstitial_every_n_levels = 1;
    // Only an even number is expected, so the exchange retries while an answer holds the odd one:
    // from 4 or 5 the next start is 6.
    uint64_t settled = run_.load() & ~uint64_t(1);
    while (!run_.compare_exchange_weak(settled, settled + 2)) settled &= ~uint64_t(1);
    isServicesInitialized = false;
}

uint64_t AppConstants::currentRun() { return run_.load() & ~uint64_t(1); }

bool AppConstants::markServicesInitialized(uint64_t run) {
    uint64_t expected = run;
    if (!run_.compare_exchange_strong(expected, run + 1)) return false;  // a later start, or a second answer marking
    isServicesInitialized = true;
    run_.store(run);
    return true;
}

}  // namespace bs
