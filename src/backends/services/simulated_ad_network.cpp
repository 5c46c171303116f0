/*
 * Imitates an ad network with timed jobs on a worker. A load is decided when it starts and
 * reported after the configured delay; a rewarded ad that is shown starts a second timer, which
 * grants the reward if that same showing is still on display. Jobs for loads and rewards hold weak
 * pointers, so those that fire after the network is gone do nothing.
 */
#include "backends/services/simulated_ad_network.h"

namespace bs::services {

SimulatedAdNetwork::SimulatedAdNetwork(EngineHost& host, const ServicesSettings& settings, uint64_t seed)
    : AdNetworkCore(host), settings_(settings), random_(seed) {}

// Stops the worker in the destructor's body, while the members still exist.
SimulatedAdNetwork::~SimulatedAdNetwork() { worker_.stop(); }

// onComplete is called within the worker's job, 0.05 seconds later, and is not posted to the host.
void SimulatedAdNetwork::Initialize(std::function<void(const InitializationStatus&)> onComplete) {
    noteInitialization();
    worker_.after(0.05, [onComplete] {
        if (onComplete) onComplete({true, "built-in ad network ready"});
    });
}

// The kind is not compared: a banner test unit also counts as one when it is used for another kind
// of load.
bool SimulatedAdNetwork::isTestUnit(const std::string& unit) const {
    return unit == settings_.bannerUnit.test || unit == settings_.interstitialUnit.test ||
           unit == settings_.rewardedUnit.test;
}

void SimulatedAdNetwork::loadStarted(int id, AdKind kind, const std::string& unit, uint64_t generation) {
    bool filled = isTestUnit(unit);
    if (!filled) {
        std::lock_guard<std::mutex> lock(randomMutex_);
        // The draw lies in [0, 1), so a rate of 0 never fills, 1 always does and 0.25 fills about
        // one load in four. Test units skip the draw and always fill.
        filled = std::uniform_real_distribution<double>(0, 1)(random_) < settings_.adFillRate;
    }
    std::weak_ptr<AdNetworkCore> self = weak_from_this();
    worker_.after(settings_.adLoadSeconds, [self, id, generation, filled] {
        if (auto n = self.lock())
            static_cast<SimulatedAdNetwork&>(*n).finishLoad(id, generation, filled, filled ? "" : "No fill");
    });
}

void SimulatedAdNetwork::shown(int id, AdKind kind, double at) {
    if (kind != AdKind::Rewarded) return;
    // Watched to the end: the reward, unless the player closed the ad first.
    std::weak_ptr<AdNetworkCore> self = weak_from_this();
    worker_.after(settings_.rewardedWatchSeconds, [self, id, at] {
        auto n = self.lock();
        if (!n) return;
        auto& network = static_cast<SimulatedAdNetwork&>(*n);
        {
            std::lock_guard<std::mutex> lock(network.mutex_);
            // The id alone cannot tell two showings of one ad apart, so the start time is compared
            // too. With a watch time of 5 seconds, an ad shown at 10, closed at 12 and shown again
            // at 13 gets nothing from the first timer at 15; the second timer decides at 18.
            if (network.showingId() != id || network.shownAt(id) != at) return;
        }
        network.earn(id, false);
    });
}

double SimulatedAdNetwork::now() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

// Kinds other than interstitial and rewarded, such as banners, have no run time and give 0.
double SimulatedAdNetwork::runSeconds(AdKind kind) const {
    if (kind == AdKind::Interstitial) return settings_.interstitialCloseSeconds;
    if (kind == AdKind::Rewarded) return settings_.rewardedWatchSeconds;
    return 0;
}

}  // namespace bs::services
