// Moving on to the next level: the saved level advances and the game scene starts again.
#include "app/game_manager.h"
#include "platform/engine.h"
#include "progress/preference_keys.h"

namespace bs {

void GameManager::LoadNextLevel() {
    engine().prefs().write(prefkeys::kLevel, current_level + 1);
    engine().loadScene(0);
}

}  // namespace bs
