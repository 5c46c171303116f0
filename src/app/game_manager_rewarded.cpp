// Rewarded ads and what they grant. One rewarded ad per scene serves the four deals; each deal
// records the pending benefit before it asks for the ad, and UserEarned grants it when the network
// reports the ad watched to the end (on the game thread, through the forwarded event), once per show.
#include <functional>

#include "app/ad_event_forwarding.h"
#include "app/game_manager.h"
#include "assist/replay_request.h"
#include "platform/ads.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/ref_setters.h"
#include "platform/scene_object.h"
#include "platform/widgets.h"
#include "progress/coin_balance.h"
#include "progress/preference_keys.h"
#include "services/settings_of.h"

namespace bs {

namespace {

// The ad's readiness; a query that fails counts as not loaded.
bool loaded(const std::shared_ptr<RewardedAd>& ad) {
    try {
        return ad && ad->IsLoaded();
    } catch (const std::exception&) {
        return false;
    }
}

// The animation component of the skip button: whatever the button object carries besides its widgets.
void enableAnimation(const Ref<SceneObject>& button, bool on) {
    SceneObject* o = button.get();
    if (!o) return;
    for (const auto& c : o->components())
        if (!dynamic_cast<UiRect*>(c.get()) && !dynamic_cast<Image*>(c.get()) && !dynamic_cast<Button*>(c.get()) &&
            !dynamic_cast<TextLabel*>(c.get()))
            c->setEnabled(on);
}

}  // namespace

void GameManager::defineRewardedOperations() {
    defineOperation("RequestAndLoadRewardedAd", [this] { RequestAndLoadRewardedAd(); });
    defineOperation("ShowRewardedAd", [this] { ShowRewardedAd(); });
    defineOperation("WatchVideoAndSkipLevel", [this] { WatchVideoAndSkipLevel(); });
    defineOperation("UserEarned", [this] { UserEarned(); });
    defineOperation("EnableRewardedButtons", [this] { EnableRewardedButtons(); });
    defineOperation("DisableRewardedButtons", [this] { DisableRewardedButtons(); });
}

// Runs `then` on the controller, on the game thread, after the forwarded event of the same callback.
static std::function<void()> alsoOnGameThread(const GameThread& gameThread, const Ref<GameManager>& self,
                                              std::function<void()> forwarded, void (GameManager::*then)()) {
    return [gameThread, self, forwarded = std::move(forwarded), then] {
        forwarded();
        gameThread.post([self, then] {
            if (GameManager* g = self.get()) (g->*then)();
        });
    };
}

// The skip-level and 250-coin buttons follow the rewarded ad: shown once it has loaded, hidden when
// a load fails, while it shows, and after it has been shown (a shown ad is not loaded any more).
void GameManager::attachRewardedCallbacks(RewardedAd& ad) {
    const GameThread gameThread = engine().gameThread();
    const Ref<GameManager> self(this);
    ad.OnAdLoaded = alsoOnGameThread(gameThread, self, forwardTo(gameThread, self, &GameManager::OnAdLoadedEvent),
                                     &GameManager::EnableRewardedButtons);
    const auto failedToLoad = alsoOnGameThread(gameThread, self,
                                               forwardTo(gameThread, self, &GameManager::OnAdFailedToLoadEvent),
                                               &GameManager::DisableRewardedButtons);
    ad.OnAdFailedToLoad = [failedToLoad](const AdError&) { failedToLoad(); };
    ad.OnAdOpening = alsoOnGameThread(gameThread, self, forwardTo(gameThread, self, &GameManager::OnAdOpeningEvent),
                                      &GameManager::DisableRewardedButtons);
    const auto failedToShow = alsoOnGameThread(gameThread, self,
                                               forwardTo(gameThread, self, &GameManager::OnAdFailedToShowEvent),
                                               &GameManager::DisableRewardedButtons);
    ad.OnAdFailedToShow = [failedToShow](const AdError&) { failedToShow(); };
    ad.OnAdClosed = alsoOnGameThread(gameThread, self, forwardTo(gameThread, self, &GameManager::OnAdClosedEvent),
                                     &GameManager::RewardedAdClosed);
    ad.OnUserEarnedReward = forwardTo(gameThread, self, &GameManager::OnUserEarnedRewardEvent);
}

void GameManager::RewardedAdClosed() {
    DisableRewardedButtons();
    // The play screen's two deals stay on offer: their ad is loaded again. (The completion screen's
    // deals are taken once a level, and the shown ad is not replaced for them.)
    if ((rewarded_result == coin_250 || rewarded_result == skiplevel) && rewardedAd && !loaded(rewardedAd))
        rewardedAd->LoadAd(CreateAdRequest());
}

void GameManager::RequestAndLoadRewardedAd() {
    log().info("Requesting Rewarded Ad.");
    AdNetwork* network = engine().services().find<AdNetwork>();
    if (!network) return;
    // The previous ad of this scene goes before its replacement.
    if (rewardedAd) rewardedAd->Destroy();
    rewardedAd = network->CreateRewarded(servicesSettingsOf(engine()).rewardedUnit.pick(testMode));
    if (!rewardedAd) return;
    attachRewardedCallbacks(*rewardedAd);
    rewardedAd->LoadAd(CreateAdRequest());
}

void GameManager::ShowRewardedAd() {
    if (rewardedAd) {
        // The network refuses a show while another full-screen ad is on display: that one owes nothing.
        AdNetwork* network = engine().services().find<AdNetwork>();
        const bool screenFree = !network || network->screen().fullScreen == AdScreen::FullScreen::None;
        rewardOwed_ = loaded(rewardedAd) && screenFree;
        rewardedAd->Show();
    } else
        log().info("Rewarded ad is not ready yet.");
}

void GameManager::Get10XCoin(Button& b) {
    if (rewardedAd && !loaded(rewardedAd)) rewardedAd->LoadAd(CreateAdRequest());
    // The load just started has not finished: the button stays for another press.
    if (!loaded(rewardedAd)) return;
    if (SceneObject* offer = b.object().parent()) offer->setActive(false);
    bypassIntersitial = true;
    b.interactable = false;
    b.object().setActive(false);
    rewarded_result = get10X;
    ShowRewardedAd();
}

void GameManager::GetFreeItem(Button& b) {
    b.interactable = false;
    if (SceneObject* offer = b.object().parent()) offer->setActive(false);
    rewarded_result = freeItem;
    if (rewardedAd && !loaded(rewardedAd)) rewardedAd->LoadAd(CreateAdRequest());
    ShowRewardedAd();
}

void GameManager::WatchVideoAndSkipLevel() {
    rewarded_result = skiplevel;
    if (rewardedAd && !loaded(rewardedAd)) rewardedAd->LoadAd(CreateAdRequest());
    log().info("WatchVideoAndSkipLevel");
    ShowRewardedAd();
}

void GameManager::WatchAndEarn250coin(Button&) {
    rewarded_result = coin_250;
    ShowRewardedAd();
}

void GameManager::UserEarned() {
    // A second report for the same show (the network's duplicate, possibly after the close) pays
    // nothing; the next deal's show owes its own reward.
    if (!rewardOwed_) return;
    rewardOwed_ = false;
    PreferenceStore& prefs = engine().prefs();
    if (rewarded_result == freeItem) {
        bypassIntersitial = true;
        setActive(UIsupriseResult, true);
    }
    if (rewarded_result == coin_250) {
        creditCoins(prefs, 250);
        UpdateCoin();
    }
    if (rewarded_result == skiplevel) {
        bypassIntersitial = true;
        LoadNextLevel();
    }
    if (rewarded_result == get10X) {
        _Get10XCoin();
        UpdateCoin();
    }
}

void GameManager::_Get10XCoin() {
    creditCoins(engine().prefs(), 10 * int64_t(rewarded_coin));
    log().info("Get10XCoin done !");
}

void GameManager::EnableRewardedButtons() {
    log().info("EnableRewardedButtons");
    if (replayedLevel(engine()) >= 0) return;  // a replay shows no offer
    setActive(buttonSkip, true);
    enableAnimation(buttonSkip, true);
    setActive(buttonWatchWideo, true);
}

void GameManager::DisableRewardedButtons() {
    log().info("DisableRewardedButtons");
    enableAnimation(buttonSkip, false);
    setActive(buttonSkip, false);
    setActive(buttonWatchWideo, false);
}

}  // namespace bs
