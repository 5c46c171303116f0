/*
 * Loads and shows ads for a developer scene and logs what the ad network reports. The scene start
 * and the "init" button both run InitAds, which configures the network, starts its initialisation
 * and requests a rewarded ad and an interstitial. The other button shows the interstitial, or asks
 * for it again if it is not loaded. Network callbacks are posted to the game thread, where the
 * handlers only log. The controller holds both ads and calls Destroy on the old one before
 * replacing it, and on both when it is destroyed itself.
 */
#include "services/test_controller.h"

#include "platform/ads.h"
#include "platform/engine.h"
#include "platform/gui.h"
#include "platform/log.h"
#include "platform/scene_object.h"
#include "services/app_constants.h"
#include "services/settings_of.h"

namespace bs {

TestController::TestController() {
    defineOperation("InitAds", [this] { InitAds(); });
    defineOperation("ShowInterstitialAd", [this] { ShowInterstitialAd(); });
    defineOperation("IntersitialLoaded", [this] { IntersitialLoaded(); });
    defineOperation("IntersitialFailed", [this] { IntersitialFailed(); });
}

void TestController::onStart() { InitAds(); }

void TestController::onGui(Gui& gui) {
    // Each press repeats the whole of InitAds, so the ads on hand are destroyed and requested
    // anew.
    if (gui.button({0, 0, 400, 400}, "init")) InitAds();
    if (gui.button({0, 500, 400, 400}, "show intersitial")) ShowInterstitialAd();
}

void TestController::onDestroy() {
    // Either pointer is null when there was no network or it created no ad.
    if (interstitialAd) interstitialAd->Destroy();
    if (rewardedAd) rewardedAd->Destroy();
}

void TestController::InitAds() {
    // Process-wide: the game scene of the same run offers interstitials after this.
    AppConstants::ads_intersitial_type = "admob";
    // Replaces whatever the remote configuration had set, until the next FetchComplete or
    // restoreBuiltInDefaults writes the setting again.
    AppConstants::advertiseEnabled = true;

    log().info("InitAds");
    AdNetwork* network = engine().services().find<AdNetwork>();
    if (network) {
        network->SetPauseWhileFullScreen(true);
        RequestConfiguration configuration;
        configuration.tagForChildDirectedTreatment = RequestConfiguration::ChildDirectedTreatment::Unspecified;
        // Outside test mode the device list keeps its initial value and the settings are not
        // consulted for it.
        if (testMode) configuration.testDeviceIds = {"SIMULATOR", servicesSettingsOf(engine()).developerTestDevice};
        network->SetRequestConfiguration(configuration);
        // The callback gets its own copy of the game thread handle and no pointer to the
        // controller, so it does not depend on the controller still being there.
        const GameThread gameThread = engine().gameThread();
        network->Initialize(
            [gameThread](const InitializationStatus& status) { HandleInitCompleteAction(gameThread, status); });
    }
    // The requests follow at once and do not wait for the initialisation callback.
    RequestAndLoadRewardedAd();
    if (AppConstants::advertiseEnabled) RequestAndLoadInterstitialAd();
}

void TestController::HandleInitCompleteAction(const GameThread& gameThread, const InitializationStatus&) {
    gameThread.post([] { log().info("Initialization complete"); });
}

void TestController::RequestAndLoadRewardedAd() {
    log().info("Requesting Rewarded Ad.");
    AdNetwork* network = engine().services().find<AdNetwork>();
    if (!network) return;
    // Reached only with a network present: without one, an earlier rewarded ad stays as it is.
    if (rewardedAd) rewardedAd->Destroy();
    rewardedAd = network->CreateRewarded(servicesSettingsOf(engine()).rewardedUnit.pick(testMode));
    if (rewardedAd) rewardedAd->LoadAd(CreateAdRequest());
}

void TestController::RequestAndLoadInterstitialAd() {
    log().info("Requesting Interstitial Ad.");
    // Unlike the rewarded ad, the old interstitial goes before the network is looked up. If there
    // is no network, or it creates nothing, the pointer stays null and ShowInterstitialAd stops
    // after its log line.
    if (interstitialAd) {
        interstitialAd->Destroy();
        interstitialAd.reset();
    }
    const std::string unit = servicesSettingsOf(engine()).interstitialUnit.pick(testMode);
    log().info("Interstitial unit: " + unit);
    AdNetwork* network = engine().services().find<AdNetwork>();
    if (!network) return;
    interstitialAd = network->CreateInterstitial(unit);
    if (!interstitialAd) return;
    // The network may call these at any later time: they reach the controller on the game thread only,
    // while it and its engine are still there.
    const GameThread gameThread = engine().gameThread();
    const Ref<TestController> self(this);
    // Wraps a handler as a network callback in two layers: the outer lambda runs wherever the
    // network calls it and only posts, and the inner one resolves the Ref on the game thread,
    // skipping the handler if the controller has gone.
    const auto onGame = [gameThread, self](void (TestController::*handler)()) {
        return [gameThread, self, handler] {
            gameThread.post([self, handler] {
                if (TestController* t = self.get()) (t->*handler)();
            });
        };
    };
    interstitialAd->OnAdLoaded = onGame(&TestController::HandleOnAdLoaded);
    interstitialAd->OnAdFailedToLoad = [gameThread, self](const AdError& error) {
        // The message is copied into the posted task, because the error is only a reference and
        // the task runs later.
        gameThread.post([self, message = error.message] {
            if (TestController* t = self.get()) t->HandleOnAdFailedToLoad(message);
        });
    };
    interstitialAd->OnAdOpening = onGame(&TestController::HandleOnAdOpened);
    interstitialAd->OnAdClosed = onGame(&TestController::HandleOnAdClosed);
    interstitialAd->OnAdLeavingApplication = onGame(&TestController::HandleOnAdLeavingApplication);
    // Loading starts last, when the handlers are in place, so that no event of this load can be
    // missed.
    interstitialAd->LoadAd(AdRequest{});
}

void TestController::ShowInterstitialAd() {
    if (AppConstants::ads_intersitial_type != "admob") return;
    log().info("Showing the network's interstitial ad.");
    if (!interstitialAd) return;
    // A press before loading has finished shows nothing and sends another load request; a later
    // press shows the ad once it is loaded.
    if (interstitialAd->IsLoaded())
        interstitialAd->Show();
    else
        interstitialAd->LoadAd(AdRequest{});
}

// Used for the rewarded ad; the interstitial is loaded with an empty AdRequest in both places.
AdRequest TestController::CreateAdRequest() const {
    AdRequest request;
    // Test mode changes the child-directed mark as well as the devices and keywords: No here, Yes
    // in the other branch.
    if (testMode) {
        const ServicesSettings& settings = servicesSettingsOf(engine());
        request.testDevices = {"SIMULATOR", settings.requestTestDevice};
        request.keywords = {settings.requestKeyword};
        request.childDirected = AdRequest::ChildDirected::No;
    } else {
        request.keywords = {"game", "league of legends", "esports", "candy"};
        request.childDirected = AdRequest::ChildDirected::Yes;
    }
    return request;
}

void TestController::HandleOnAdLoaded() { log().info("HandleAdLoaded event received"); }
void TestController::HandleOnAdFailedToLoad(const std::string& message) {
    log().info("HandleFailedToReceiveAd event received with message: " + message);
}
void TestController::HandleOnAdOpened() { log().info("HandleAdOpened event received"); }
void TestController::HandleOnAdClosed() { log().info("HandleAdClosed event received"); }
void TestController::HandleOnAdLeavingApplication() { log().info("HandleAdLeavingApplication event received"); }
// No ad callback is wired to this method or the next; the constructor offers both as named
// operations.
void TestController::IntersitialLoaded() { log().info("IntersitialLoaded"); }
void TestController::IntersitialFailed() { log().info("IntersitialFailed"); }

}  // namespace bs
