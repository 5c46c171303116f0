// What a second copy of the game shows before it exits: its window, titled so in the task bar,
// with one sentence saying which copy has the data folder, for a few seconds or until the player
// closes it, presses a key or clicks. With --screenshot the picture is saved and it exits at once.
#pragma once

#include <string>

#include "backends/desktop/core/data_folder_lock.h"
#include "backends/desktop/game/game_options.h"

namespace bs::desktop {

// Shows who has the folder of `lock` in the game's window. Opening no window (no display) is not an
// error here: the lock's message has gone to the error output already.
void showFolderInUse(const GameOptions& options, const DataFolderLock& lock);

}  // namespace bs::desktop
