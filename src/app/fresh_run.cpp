/*
 * Puts back the process-wide state, the shared AdHelper included, that an earlier run may have
 * changed.
 */
#include "app/fresh_run.h"

#include "presentation/haptics.h"
#include "services/ad_helper.h"
#include "services/app_constants.h"

namespace bs {

void startFreshRun() {
    AppConstants::restoreBuiltInDefaults();
    Haptics::hapticsOn = true;
    AdHelper::instance.reset();
}

}  // namespace bs
