// The rate prompt: on a few fixed levels, until the player accepts, the completion screen asks for a
// rating in the store; accepting opens the store page and the prompt never opens again.
#include "app/game_manager.h"
#include "platform/engine.h"
#include "platform/open_url.h"
#include "platform/scene_object.h"
#include "progress/preference_keys.h"
#include "services/settings_of.h"

namespace bs {

void GameManager::defineRateOperations() { defineOperation("RateYes", [this] { RateYes(); }); }

void GameManager::RateYes() {
    if (UrlOpener* opener = engine().services().find<UrlOpener>()) opener->open(servicesSettingsOf(engine()).storeLink());
    engine().prefs().write(prefkeys::kHasRated, 1);
    if (SceneObject* panel = UiRateUs.get()) panel->setActive(false);
}

}  // namespace bs
