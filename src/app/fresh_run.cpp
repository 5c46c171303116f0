#include "app/fresh_run.h"

#include "platform/haptics.h"
#include "services/app_constants.h"

namespace bs {

void startFreshRun() {
    AppConstants::restoreBuiltInDefaults();
    Haptics::hapticsOn = true;
}

}  // namespace bs
