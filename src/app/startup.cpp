/*
 * Passes the engine's preference store to AppConstants::isFirstRun as the component is created.
 */
#include "app/startup.h"

#include "platform/engine.h"
#include "services/app_constants.h"

namespace bs {

void Startup::onCreate() { AppConstants::isFirstRun(engine().prefs()); }

}  // namespace bs
