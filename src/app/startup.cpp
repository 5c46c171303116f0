#include "app/startup.h"

#include "services/app_constants.h"

namespace bs {

void Startup::onCreate() { AppConstants::isFirstRun(); }

}  // namespace bs
