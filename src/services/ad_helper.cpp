/*
 * Holds one interstitial and requests the next each time one closes. RequestIntersitial replaces
 * the current ad and connects its events, which are posted to the game thread before they reach
 * the handlers. ShowIntersitial does nothing until the ad has loaded, so a request has to come
 * well before it.
 */
#include "services/ad_helper.h"

#include "platform/ads.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/scene_object.h"
#include "services/app_constants.h"
#include "services/settings_of.h"

namespace bs {

AdHelper::AdHelper() {
    defineOperation("RequestIntersitial", [this] { RequestIntersitial(); });
    defineOperation("ShowIntersitial", [this] { ShowIntersitial(); });
    defineOperation("DestroyInterstitialAd", [this] { DestroyInterstitialAd(); });
}

void AdHelper::onCreate() {
    testMode = AppConstants::ads_test_mode;
    // The first holder claims the instance and outlives scene loads; a later copy returns here and
    // does neither.
    if (instance) return;
    instance = this;
    object().setSurvivesSceneLoad(true);
}

void AdHelper::onDestroy() {
    if (interstitialAd) interstitialAd->Destroy();
}

void AdHelper::RequestIntersitial() {
    log().info("Requesting Interstitial Ad.");
    if (interstitialAd) {
        interstitialAd->Destroy();
        // Emptied before the early returns below, so without a network or a new ad isLoaded
        // reports false.
        interstitialAd.reset();
    }
    AdNetwork* network = engine().services().find<AdNetwork>();
    if (!network) return;
    const ServicesSettings& settings = servicesSettingsOf(engine());
    interstitialAd = network->CreateInterstitial(settings.interstitialUnit.pick(testMode));
    if (!interstitialAd) return;

    // The network calls these on its own thread, at any later time; the holder is reached on the game
    // thread only, while it and its engine are still there.
    const GameThread gameThread = engine().gameThread();
    Ref<AdHelper> self(this);
    // The handlers are connected before LoadAd, so that an early event is not missed.
    interstitialAd->OnAdLoaded = [gameThread, self] {
        gameThread.post([self] {
            if (AdHelper* h = self.get()) h->HandleOnAdLoaded();
        });
    };
    interstitialAd->OnAdFailedToLoad = [gameThread, self](const AdError& error) {
        // The task captures its own message, as error is a reference that need not outlive this
        // callback.
        gameThread.post([self, message = error.message] {
            if (AdHelper* h = self.get()) h->HandleOnAdFailedToLoad(message);
        });
    };
    interstitialAd->OnAdClosed = [gameThread, self] {
        gameThread.post([self] {
            if (AdHelper* h = self.get()) h->HandleOnAdClosed();
        });
    };
    // A plain request: no test devices, keywords or child-directed flag.
    interstitialAd->LoadAd(AdRequest{});
}

void AdHelper::ShowIntersitial() {
    if (!interstitialAd || !interstitialAd->IsLoaded()) return;
    interstitialAd->Show();
    // Reached only when an ad was shown, so a call with nothing loaded leaves the pacing as it
    // was.
    pacing.shown(engine().time());
}

bool AdHelper::isLoaded() const { return interstitialAd && interstitialAd->IsLoaded(); }

void AdHelper::DestroyInterstitialAd() {
    if (interstitialAd) interstitialAd->Destroy();
}

void AdHelper::HandleOnAdLoaded() { log().info("Intersitial HandleAdLoaded event received"); }

// Starts no new request; the failed ad stays in place until RequestIntersitial is called again.
void AdHelper::HandleOnAdFailedToLoad(const std::string& message) {
    log().info("Intersitial HandleFailedToReceiveAd event received with message: " + message);
}

void AdHelper::HandleOnAdClosed() {
    log().info("HandleAdClosed event received");
    RequestIntersitial();
}

}  // namespace bs
