// Leaving a level: next level, restart, a reset of all progress, and the way out of the
// all-levels-finished screen. Each stores what must survive and reloads the game scene.
#include "app/game_manager.h"
#include "assist/replay_request.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/scene_object.h"
#include "progress/preference_keys.h"

namespace bs {

void GameManager::defineNavigationOperations() {
    defineOperation("LoadNextLevel", [this] { LoadNextLevel(); });
    defineOperation("LevelRestart", [this] { LevelRestart(); });
    defineOperation("ResetGame", [this] { ResetGame(); });
    defineOperation("WaitUpdate", [this] { WaitUpdate(); });
}

void GameManager::LoadNextLevel() {
    PreferenceStore& prefs = engine().prefs();
    const int32_t n = prefs.read(prefkeys::kLevel, 0);
    current_level = n;
    log().info("exist level :" + std::to_string(n));
    current_level = n + 1;
    prefs.write(prefkeys::kLevel, n + 1);
    log().info("level :" + std::to_string(n + 1));
    engine().loadScene(0);
}

void GameManager::LevelRestart() { engine().loadScene(0); }

void GameManager::ResetGame() {
    if (ReplayRequest* replay = engine().services().find<ReplayRequest>()) replay->level = -1;
    engine().prefs().deleteAll();
    engine().prefs().write(prefkeys::kTutorialDone, 1);
    LevelRestart();
}

void GameManager::WaitUpdate() {
    engine().prefs().write(prefkeys::kLevel, int32_t(levels.size()) - 1);
    if (SceneObject* screen = UiAllLevelsFinished.get()) screen->setActive(false);
    LevelRestart();
}

}  // namespace bs
