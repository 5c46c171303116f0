// The rate prompt: on a few fixed levels, until the player accepts, the completion screen asks for a
// rating in the store; accepting opens the store page and the prompt never opens again.
#include "app/game_manager.h"
#include "platform/engine.h"
#include "platform/open_url.h"
#include "platform/scene_object.h"
#include "progress/preference_keys.h"
#include "services/settings_of.h"

namespace bs {

void GameManager::RateYes() {
    if (UrlOpener* opener = engine().services().find<UrlOpener>()) {
        // A device without a store application (a desktop, a browser) gets the store's web page.
        const ServicesSettings& settings = servicesSettingsOf(engine());
        const std::string link = settings.storeLink();
        opener->open(opener->hasHandlerFor(link) ? link : settings.storeWebPage());
    }
    engine().prefs().write(prefkeys::kHasRated, 1);
    if (SceneObject* panel = UiRateUs.get()) panel->setActive(false);
}

}  // namespace bs
