// The advertising service as the game sees it: ad handles it creates, loads, shows and destroys.
// A host provides the network (AdNetwork) as a service; callbacks that touch game state arrive on
// the game thread (the network hands them over through the engine's main-thread queue).
//
// The network grows with the ad kinds the game uses; a query may throw where the device's service
// would, which is why the game guards the readiness queries it makes.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace bs {

// A rewarded ad: it grants its reward only when watched to the end.
class RewardedAd {
public:
    virtual ~RewardedAd() = default;
    virtual bool IsLoaded() const = 0;
    virtual void Show() = 0;
    virtual void Destroy() = 0;

    std::function<void()> OnUserEarnedReward;
};

}  // namespace bs
