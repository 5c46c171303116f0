// Draws the network's ads as the game's own test ads: a banner strip at the bottom while a banner
// is loaded, and over everything the full-screen interstitial (a close button after its countdown)
// or rewarded ad (the reward only when watched to the end; closing early forfeits it).
#pragma once

#include "platform/component.h"
#include "platform/ref.h"

namespace bs {

class SceneObject;
class TextLabel;

class AdOverlay : public Component {
public:
    Ref<SceneObject> bannerStrip, fullScreen, closeButton;
    Ref<TextLabel> title, body, countdown, closeLabel;

    AdOverlay();
    void onUpdate() override;
    // The close button of the full-screen ad.
    void CloseAd();

    const char* kindName() const override { return "AdOverlay"; }
};

}  // namespace bs
