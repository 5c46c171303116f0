// Scripted runs with the real renderer: screenshots for tests and the README, and frame timing.
// The game runs on the fixed clock of the simulator, so the same script gives the same picture.
#pragma once

#include "backends/desktop/game/game_options.h"

namespace bs::desktop {

int runScriptedSession(const GameOptions& options);

}  // namespace bs::desktop
