// The holder of the interstitial ad: one persistent holder for the whole run, on an object that
// survives every reload of the game scene. Each scene build brings a new copy of the object; every
// copy after the first stays inert and goes with its scene.
#pragma once

#include <memory>
#include <string>

#include "platform/component.h"
#include "platform/ref.h"
#include "services/interstitial_pacing.h"

namespace bs {

class InterstitialAd;

class AdHelper : public Component {
public:
    // The one holder the game uses; reads empty once its engine is gone.
    static inline Ref<AdHelper> instance;

    std::shared_ptr<InterstitialAd> interstitialAd;
    bool testMode = false;  // taken when the holder is made: the interstitial's unit for the whole run
    InterstitialPacing pacing;  // time and level ends since the last interstitial, across scenes

    AdHelper();
    void onCreate() override;
    void onDestroy() override;

    void RequestIntersitial();
    void ShowIntersitial();
    bool isLoaded() const;
    void DestroyInterstitialAd();

    void HandleOnAdLoaded();
    void HandleOnAdFailedToLoad(const std::string& message);
    void HandleOnAdClosed();

    const char* kindName() const override { return "AdHelper"; }
};

}  // namespace bs
