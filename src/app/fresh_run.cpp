#include "app/fresh_run.h"

#include "board/level_library.h"
#include "platform/haptics.h"
#include "services/app_constants.h"

namespace bs {

void startFreshRun() {
    AppConstants::restoreBuiltInDefaults();
    Haptics::hapticsOn = true;
    LevelLibrary::instance().forget();
}

}  // namespace bs
