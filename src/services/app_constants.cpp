#include "services/app_constants.h"

namespace bs {

void AppConstants::restoreBuiltInDefaults() {
    showIntersitiaInSceneLoaded = false;
    advertiseEnabled = true;
    bannerEnabled = true;
    ads_intersitial_type = "admob";
    ads_test_mode = false;
    ads_min_level = 2;
    isServicesInitialized = false;
}

}  // namespace bs
