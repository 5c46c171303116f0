#include "services/interstitial_pacing.h"

namespace bs {

bool InterstitialPacing::allows(float now, int32_t minSeconds, int32_t everyNLevels, std::string& why) const {
    // One level end is what every offer follows anyway (a restart offers without one): only a
    // larger count paces.
    if (everyNLevels > 1 && levelEnds_ < everyNLevels) {
        why = std::to_string(levelEnds_) + " of " + std::to_string(everyNLevels) + " level ends";
        return false;
    }
    if (minSeconds > 0 && now - lastShownAt_ < float(minSeconds)) {
        why = std::to_string(int64_t(now - lastShownAt_)) + " of " + std::to_string(minSeconds) + " seconds";
        return false;
    }
    return true;
}

}  // namespace bs
