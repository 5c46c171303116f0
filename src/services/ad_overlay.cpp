/*
 * Copies the ad network's screen state onto the overlay's widgets at each update. It keeps no ad
 * state of its own: CloseAd only passes the tap to the network, and the panel hides once an update
 * finds no full-screen ad reported.
 */
#include "services/ad_overlay.h"

#include <cmath>

#include "platform/ads.h"
#include "platform/engine.h"
#include "platform/ref_setters.h"
#include "platform/scene_object.h"
#include "platform/widgets.h"

namespace bs {

namespace {

// Rounded up, so 4.2 shows 5 and 0.3 still shows 1.
std::string seconds(float s) { return std::to_string(int(std::ceil(s))); }

}  // namespace

AdOverlay::AdOverlay() { defineOperation("CloseAd", [this] { CloseAd(); }); }

void AdOverlay::onUpdate() {
    AdNetwork* network = engine().services().find<AdNetwork>();
    const AdScreen screen = network ? network->screen() : AdScreen{};
    setActive(bannerStrip, screen.banner);
    const bool full = screen.fullScreen != AdScreen::FullScreen::None;
    setActive(fullScreen, full);
    // The banner is already set by now, and the texts can stay stale while hidden because they are
    // rewritten whenever a full-screen ad is up.
    if (!full) return;
    setActive(closeButton, screen.closable);
    if (screen.fullScreen == AdScreen::FullScreen::Interstitial) {
        setText(title, "Interstitial test ad");
        setText(body, "Ads between levels look like this.");
        setText(countdown, screen.closable ? "" : "You can close this ad in " + seconds(screen.secondsLeft));
        setText(closeLabel, "Close");
    } else {
        setText(title, "Rewarded test ad");
        setText(body, "Watch to the end for your reward.");
        setText(countdown, screen.rewardEarned ? "Reward earned!" : "Reward in " + seconds(screen.secondsLeft) + " s");
        setText(closeLabel, screen.rewardEarned ? "Close" : "Close (no reward)");
    }
}

void AdOverlay::CloseAd() {
    if (AdNetwork* network = engine().services().find<AdNetwork>()) network->closeFullScreen();
}

}  // namespace bs
