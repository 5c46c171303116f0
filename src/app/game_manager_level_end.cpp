// The level end: analytics, celebration, and the completion screen a moment later.
#include "app/game_manager.h"
#include "assist/replay_request.h"
#include "platform/engine.h"
#include "platform/scene_object.h"
#include "presentation/haptics.h"
#include "services/ad_helper.h"
#include "services/services_helper.h"

namespace bs {

void GameManager::defineLevelEndOperations() {
    defineOperation("LevelIsFinished", [this] { LevelIsFinished(); });
}

void GameManager::LevelIsFinished() {
    // Once per scene: dropping a ball back into a bucket after the end would otherwise end the
    // level again and credit it twice.
    if (levelEnded_) return;
    levelEnded_ = true;
    kacsn = engine().time() - startTime;
    if (replayedLevel(engine()) >= 0) {
        // A replay is celebrated and credits nothing: no analytics, no ad pacing, no completion
        // sequence (the replay's own completion screen shows its moves and stars).
        for (int i = 0; i < 3; ++i) Haptics::Light(engine());
        if (SceneObject* effect = particles.get()) effect->setActive(true);
        for (int i = 0; i < 3; ++i) Haptics::Light(engine());
        return;
    }
    if (ServicesHelper* services = fbh.get()) services->LogLevelUp(current_level, kacsn);
    if (AdHelper* holder = AdHelper::instance.get()) holder->pacing.levelEnded();
    // A won level is not skipped: its coins and bar share come with the completion screen.
    if (SceneObject* skip = buttonSkip.get()) skip->setActive(false);
    for (int i = 0; i < 3; ++i) Haptics::Light(engine());
    if (SceneObject* effect = particles.get()) effect->setActive(true);
    for (int i = 0; i < 3; ++i) Haptics::Light(engine());
    invoke("_LevelFinished", 0.65f);
}

}  // namespace bs
