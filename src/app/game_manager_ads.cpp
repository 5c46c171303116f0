// Banner and interstitial ads: the advertising service comes up at every start of the game scene,
// the banner is requested there, and an interstitial is offered once per finished level (at the
// level's end or at the next scene start, as the settings say). The interstitial itself lives in the
// persistent AdHelper. Every ad callback reaches the controller on the game thread only.
#include <algorithm>
#include <stdexcept>

#include "app/ad_event_forwarding.h"
#include "app/game_manager.h"
#include "platform/ads.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "progress/preference_keys.h"
#include "services/ad_helper.h"
#include "services/app_constants.h"
#include "services/settings_of.h"

namespace bs {

// Registers ad actions under names and runs the controller's side of the advertising. InitAds
// configures the network, then starts the rewarded load and, with advertising enabled, the
// interstitial load. The banner and the rewarded ad belong to the controller and are destroyed
// with it in onDestroy, while the interstitial sits in AdHelper and may be shown in a later scene.
// ShowInterstitialAd runs through a chain of gates before it shows anything, and a refused offer
// leaves a loaded ad in place. A missing network or AdHelper ends the request early, and the game
// goes on without that ad.
void GameManager::defineAdOperations() {
    defineOperation("RequestAndLoadInterstitialAd", [this] { RequestAndLoadInterstitialAd(); });
    defineOperation("DestroyBannerAd", [this] { DestroyBannerAd(); });
    defineOperation("DestroyInterstitialAd", [this] { DestroyInterstitialAd(); });
    defineOperation("RequestAndLoadRewardedAd", [this] { RequestAndLoadRewardedAd(); });
    defineOperation("ShowRewardedAd", [this] { ShowRewardedAd(); });
    defineOperation("WatchVideoAndSkipLevel", [this] { WatchVideoAndSkipLevel(); });
    defineOperation("UserEarned", [this] { UserEarned(); });
    defineOperation("EnableRewardedButtons", [this] { EnableRewardedButtons(); });
    defineOperation("DisableRewardedButtons", [this] { DisableRewardedButtons(); });
    defineOperation("RateYes", [this] { RateYes(); });
}

void GameManager::InitAds() {
    log().info("InitAds");
    AdNetwork* network = engine().services().find<AdNetwork>();
    if (network) network->SetPauseWhileFullScreen(true);
    RequestConfiguration configuration;
    configuration.tagForChildDirectedTreatment = RequestConfiguration::ChildDirectedTreatment::Unspecified;
    if (testMode) configuration.testDeviceIds = {"SIMULATOR", servicesSettingsOf(engine()).developerTestDevice};
    // Subscribed before the rewarded ad is requested below: that ad forwards its earned-reward
    // callback into this event, and UserEarned grants the pending deal from here.
    OnUserEarnedRewardEvent.add([this] { UserEarned(); });
    if (network) {
        network->SetRequestConfiguration(configuration);
        const GameThread gameThread = engine().gameThread();
        // The callback captures the game thread by value and not the controller, so it can still
        // run after the scene has gone. The loads below do not wait for it; completion is just
        // logged.
        network->Initialize(
            [gameThread](const InitializationStatus& status) { HandleInitCompleteAction(gameThread, status); });
    }
    RequestAndLoadRewardedAd();
    if (AppConstants::advertiseEnabled) RequestAndLoadInterstitialAd();
}

void GameManager::HandleInitCompleteAction(const GameThread& gameThread, const InitializationStatus&) {
    gameThread.post([] { log().info("Initialization complete"); });
}

// Builds the request for the banner and the rewarded ad; the interstitial is requested through
// AdHelper. Outside test mode each request is tagged child-directed, although InitAds leaves the
// network-wide setting unspecified.
AdRequest GameManager::CreateAdRequest() const {
    AdRequest request;
    if (testMode) {
        const ServicesSettings& settings = servicesSettingsOf(engine());
        request.testDevices = {"SIMULATOR", settings.requestTestDevice};
        request.keywords = {settings.requestKeyword};
        request.childDirected = AdRequest::ChildDirected::No;
    } else {
        request.childDirected = AdRequest::ChildDirected::Yes;
    }
    return request;
}

// Replaces the current banner with a new one. The level gate comes first, so with ads_min_level at
// 5, level 4 returns before the banner switch is even read.
void GameManager::RequestBannerAd() {
    if (current_level < AppConstants::ads_min_level) {
        log().info("banner ad bypassed min level :" + std::to_string(AppConstants::ads_min_level));
        return;
    }
    if (!AppConstants::bannerEnabled) {
        log().info("Banner disabled");
        return;
    }
    log().info("Requesting Banner Ad.");
    DestroyBannerAd();
    AdNetwork* network = engine().services().find<AdNetwork>();
    if (!network) return;
    bannerView = network->CreateBanner(servicesSettingsOf(engine()).bannerUnit.pick(testMode), AdSize::SmartBanner,
                                       AdPosition::Bottom);
    if (!bannerView) return;
    const GameThread gameThread = engine().gameThread();
    const Ref<GameManager> self(this);
    // The callbacks are attached before LoadAd, so an early result finds its handler. They hold a
    // Ref to the controller and go through the game thread.
    bannerView->OnAdLoaded = forwardTo(gameThread, self, &GameManager::OnAdLoadedEvent);
    const auto failed = forwardTo(gameThread, self, &GameManager::OnAdFailedToLoadEvent);
    // The network passes an AdError here but the forwarded event takes no argument, so the error
    // is dropped.
    bannerView->OnAdFailedToLoad = [failed](const AdError&) { failed(); };
    bannerView->OnAdOpening = forwardTo(gameThread, self, &GameManager::OnAdOpeningEvent);
    bannerView->OnAdClosed = forwardTo(gameThread, self, &GameManager::OnAdClosedEvent);
    bannerView->OnAdLeavingApplication = forwardTo(gameThread, self, &GameManager::OnAdLeavingApplicationEvent);
    bannerView->LoadAd(CreateAdRequest());
}

void GameManager::RequestAndLoadInterstitialAd() {
    AdHelper* holder = AdHelper::instance.get();
    if (!holder) {
        log().error("unable call intersitial object");
        return;
    }
    // A loaded interstitial from an earlier scene is kept for this scene's offer: replaced by a fresh
    // load at every scene start, the offer at a scene start would always find it still loading.
    if (holder->isLoaded()) {
        log().info("Interstitial ad kept loaded from the previous scene.");
        return;
    }
    holder->RequestIntersitial();
}

// True on a rateLevel level while kHasRated is still 0, which is also what a missing key reads as.
// _LevelFinished opens the prompt on the same condition, so the two must change together, or an
// interstitial could be offered along with the prompt.
bool GameManager::carriesRatePrompt() const {
    return std::find(rateLevel.begin(), rateLevel.end(), current_level) != rateLevel.end() &&
           engine().prefs().read(prefkeys::kHasRated, 0) == 0;
}

void GameManager::ShowInterstitialAd() {
    if (carriesRatePrompt()) return;
    // A fixed floor under the configurable one: with ads_min_level at 1, levels 1 and 2 still get
    // no interstitial.
    if (current_level < 3) return;
    if (current_level < AppConstants::ads_min_level) {
        log().info("ad bypassed min level :" + std::to_string(AppConstants::ads_min_level));
        return;
    }
    // Set by the rewarded deals so that a player who has just watched a video is spared one
    // interstitial. The flag is used up here; a return at an earlier gate leaves it set for a
    // later offer.
    if (bypassIntersitial) {
        bypassIntersitial = false;
        return;
    }
    log().info("intersitial type:" + AppConstants::ads_intersitial_type);
    if (AppConstants::ads_intersitial_type != "admob") return;
    log().info("Showing the network's interstitial ad.");
    AdHelper* holder = AdHelper::instance.get();
    try {
        // Throwing sends a missing holder or ad to the same log line as a std::exception raised by
        // the calls below.
        if (!holder || !holder->interstitialAd) throw std::runtime_error("no interstitial");
        if (holder->isLoaded()) {
            std::string why;
            if (!holder->pacing.allows(engine().time(), AppConstants::ads_interstitial_min_seconds,
                                       AppConstants::ads_interstitial_every_n_levels, why)) {
                log().info("Interstitial ad paced: " + why + " since the last one.");
                return;  // it stays loaded for a later offer
            }
            holder->ShowIntersitial();
            return;
        }
        log().info("Interstitial ad is not ready yet.");
        // Nothing is shown this time; the load serves a later offer.
        holder->RequestIntersitial();
    } catch (const std::exception&) {
        log().error("unable call intersitial object");
    }
}

// Resetting the pointer makes a repeated call harmless, which RequestBannerAd relies on when there
// is no banner yet.
void GameManager::DestroyBannerAd() {
    if (bannerView) {
        bannerView->Destroy();
        bannerView.reset();
    }
}

void GameManager::DestroyInterstitialAd() {
    if (AdHelper* holder = AdHelper::instance.get())
        holder->DestroyInterstitialAd();
    else
        log().error("unable call intersitial object");
}

void GameManager::onDestroy() {
    // Each level starts with a new banner request.
    DestroyBannerAd();
    // The rewarded ad goes with its scene. The interstitial is left out here, since
    // RequestAndLoadInterstitialAd keeps a loaded one for the next scene.
    if (rewardedAd) rewardedAd->Destroy();
}

}  // namespace bs
