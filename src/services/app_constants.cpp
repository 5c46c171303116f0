#include "services/app_constants.h"

namespace bs {

void AppConstants::restoreBuiltInDefaults() {
    showIntersitiaInSceneLoaded = false;
    advertiseEnabled = true;
    bannerEnabled = true;
    ads_intersitial_type = "admob";
    ads_test_mode = false;
    ads_min_level = 2;
    std::lock_guard<std::mutex> lock(runMutex_);
    ++run_;
    isServicesInitialized = false;
}

uint64_t AppConstants::currentRun() {
    std::lock_guard<std::mutex> lock(runMutex_);
    return run_;
}

bool AppConstants::markServicesInitialized(uint64_t run) {
    std::lock_guard<std::mutex> lock(runMutex_);
    if (run != run_) return false;
    isServicesInitialized = true;
    return true;
}

}  // namespace bs
