// The level-completion sequence. The level end schedules it; the screen, the coins and the reward
// bar come with their own work.
#include "app/game_manager.h"

namespace bs {

void GameManager::_LevelFinished() {}

}  // namespace bs
