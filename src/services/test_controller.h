// The developer scene for ads: initialises the advertising service, loads a rewarded ad and an
// interstitial of its own, and draws two large buttons, "init" and "show intersitial".
#pragma once

#include <memory>
#include <string>

#include "platform/component.h"
#include "platform/event.h"

namespace bs {

class BannerView;
class Engine;
class GameThread;
class InterstitialAd;
class RewardedAd;
struct AdRequest;
struct InitializationStatus;

class TestController : public Component {
public:
    std::shared_ptr<InterstitialAd> interstitialAd;
    std::shared_ptr<RewardedAd> rewardedAd;
    bool testMode = false;  // nothing sets it: the production units and request contents
    // Declared for the scene; nothing uses them.
    std::shared_ptr<BannerView> bannerView;
    Event OnAdLoadedEvent, OnAdFailedToLoadEvent, OnAdOpeningEvent, OnAdFailedToShowEvent, OnUserEarnedRewardEvent,
        OnAdClosedEvent, OnAdLeavingApplicationEvent;

    TestController();
    void onStart() override;
    void onGui(Gui& gui) override;
    void onDestroy() override;

    void InitAds();
    void RequestAndLoadInterstitialAd();
    void RequestAndLoadRewardedAd();
    void ShowInterstitialAd();
    AdRequest CreateAdRequest() const;
    static void HandleInitCompleteAction(const GameThread& gameThread, const InitializationStatus& status);
    void HandleOnAdLoaded();
    void HandleOnAdFailedToLoad(const std::string& message);
    void HandleOnAdOpened();
    void HandleOnAdClosed();
    void HandleOnAdLeavingApplication();
    void IntersitialLoaded();
    void IntersitialFailed();

    const char* kindName() const override { return "TestController"; }
};

}  // namespace bs
