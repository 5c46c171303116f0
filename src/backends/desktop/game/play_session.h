// The interactive game: the window's events into the engine, a frame of game time per display frame.
#pragma once

#include "backends/desktop/game/game_options.h"

namespace bs::desktop {

// Returns the process exit status.
int runPlaySession(const GameOptions& options, int argc, const char* const argv[]);

}  // namespace bs::desktop
