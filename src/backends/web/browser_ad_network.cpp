/*
 * Simulates ad loads and rewards with a list of timed jobs on a clock that moves only when pump is
 * called. Loads, rewards and dispatched callbacks all enter through after, and pump runs them in
 * due order on the caller's thread.
 */
#include "backends/web/browser_ad_network.h"

#include <algorithm>

namespace bs::web {

using services::AdKind;

BrowserAdNetwork::BrowserAdNetwork(EngineHost& host, const ServicesSettings& settings, uint64_t seed)
    : AdNetworkCore(host), settings_(settings), random_(seed) {}

void BrowserAdNetwork::after(double seconds, std::function<void()> job) {
    jobs_.push_back({now_ + seconds, order_++, std::move(job)});
}

void BrowserAdNetwork::pump(double nowSeconds) {
    // The clock never runs backwards, even if the caller passes an earlier time.
    now_ = std::max(now_, nowSeconds);
    // A job may add jobs (an event after a load): take the due ones first, run them, repeat.
    for (;;) {
        auto due = std::partition(jobs_.begin(), jobs_.end(), [&](const Job& j) { return j.due > now_; });
        if (due == jobs_.end()) return;
        // The due jobs leave the list before any runs, because a job that calls after would
        // otherwise invalidate the iterators. A job added with no delay is due at now_ and runs in
        // the next pass of this same pump.
        std::vector<Job> ready(std::make_move_iterator(due), std::make_move_iterator(jobs_.end()));
        jobs_.erase(due, jobs_.end());
        std::sort(ready.begin(), ready.end(),
                  [](const Job& a, const Job& b) { return a.due != b.due ? a.due < b.due : a.order < b.order; });
        for (Job& j : ready) j.run();
    }
}

void BrowserAdNetwork::Initialize(std::function<void(const InitializationStatus&)> onComplete) {
    noteInitialization();
    after(0.05, [onComplete] {
        if (onComplete) onComplete({true, "built-in ad network ready"});
    });
}

bool BrowserAdNetwork::isTestUnit(const std::string& unit) const {
    return unit == settings_.bannerUnit.test || unit == settings_.interstitialUnit.test ||
           unit == settings_.rewardedUnit.test;
}

void BrowserAdNetwork::loadStarted(int id, AdKind, const std::string& unit, uint64_t generation) {
    // Test units fill without drawing a random number. For others a rate of 0.25 fills about one
    // load in four, and 0 fills none.
    const bool filled = isTestUnit(unit) || std::uniform_real_distribution<double>(0, 1)(random_) < settings_.adFillRate;
    // A weak pointer lets a job outlive the network: it then finds nothing to lock and does
    // nothing.
    std::weak_ptr<AdNetworkCore> self = weak_from_this();
    after(settings_.adLoadSeconds, [self, id, generation, filled] {
        if (auto n = self.lock())
            static_cast<BrowserAdNetwork&>(*n).finishLoad(id, generation, filled, filled ? "" : "No fill");
    });
}

void BrowserAdNetwork::shown(int id, AdKind kind, double at) {
    if (kind != AdKind::Rewarded) return;
    // Watched to the end: the reward, unless the player closed the ad first.
    std::weak_ptr<AdNetworkCore> self = weak_from_this();
    after(settings_.rewardedWatchSeconds, [self, id, at] {
        auto n = self.lock();
        if (!n) return;
        auto& network = static_cast<BrowserAdNetwork&>(*n);
        // The same id may have been shown again since; comparing the start time keeps an old timer
        // from rewarding the newer showing.
        if (network.showingId() != id || network.shownAt(id) != at) return;
        network.earn(id, false);
    });
}

double BrowserAdNetwork::runSeconds(AdKind kind) const {
    if (kind == AdKind::Interstitial) return settings_.interstitialCloseSeconds;
    if (kind == AdKind::Rewarded) return settings_.rewardedWatchSeconds;
    return 0;
}

}  // namespace bs::web
