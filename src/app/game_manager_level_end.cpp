// The level end: analytics, celebration, and the completion screen a moment later.
#include "app/game_manager.h"
#include "platform/engine.h"
#include "platform/haptics.h"
#include "platform/scene_object.h"
#include "services/ad_helper.h"
#include "services/services_helper.h"

namespace bs {

void GameManager::LevelIsFinished() {
    // Once per scene: dropping a ball back into a bucket after the end would otherwise end the
    // level again and credit it twice.
    if (levelEnded_) return;
    levelEnded_ = true;
    kacsn = engine().time() - startTime;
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
