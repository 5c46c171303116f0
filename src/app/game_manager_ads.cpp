// Advertising entry points of the controller. The scene start already calls them where the game
// needs them; the ad service itself comes with its own work.
#include "app/game_manager.h"
#include "platform/engine.h"
#include "platform/scene_object.h"
#include "progress/preference_keys.h"

namespace bs {

void GameManager::InitAds() {}
void GameManager::RequestBannerAd() {}
void GameManager::ShowInterstitialAd() {}
// The completion screen's offers; without an ad service there is nothing to show.
void GameManager::Get10XCoin(Button&) {}
void GameManager::GetFreeItem(Button&) {}
void GameManager::RateYes() {
    engine().prefs().write(prefkeys::kHasRated, 1);
    if (SceneObject* panel = UiRateUs.get()) panel->setActive(false);
}

}  // namespace bs
