// Advertising entry points of the controller. The scene start already calls them where the game
// needs them; the ad service itself comes with its own work.
#include "app/game_manager.h"

namespace bs {

void GameManager::InitAds() {}
void GameManager::RequestBannerAd() {}
void GameManager::ShowInterstitialAd() {}

}  // namespace bs
