// How often interstitials may show, beyond the gates of the interstitial offer: at least so many
// seconds of play and so many level ends since the last one. Off by default (0 seconds, every
// level); the remote values "ads_interstitial_min_seconds" and "ads_interstitial_every_n_levels"
// set it. Kept by the persistent interstitial holder, so it spans the reloads of the game scene.
#pragma once

#include <cstdint>
#include <string>

namespace bs {

class InterstitialPacing {
public:
    // Whether an interstitial may show at game time `now`; when not, `why` says what is missing.
    bool allows(float now, int32_t minSeconds, int32_t everyNLevels, std::string& why) const;
    void levelEnded() { ++levelEnds_; }
    void shown(float now) {
        lastShownAt_ = now;
        levelEnds_ = 0;
    }

    int32_t levelEndsSinceShown() const { return levelEnds_; }
    float lastShownAt() const { return lastShownAt_; }

private:
    float lastShownAt_ = 0;  // game time of the last interstitial; the start of play before the first
    int32_t levelEnds_ = 0;   // level ends since then
};

}  // namespace bs
