// The built-in ad network of the desktop game: loads take the configured time and fill at the
// configured rate (test units always fill); every callback runs on the network's worker thread, as
// a device's ad service does; the game hands them to its main thread. Full-screen ads run on the
// network's own clock, so they keep counting while game time is paused.
#pragma once

#include <chrono>
#include <random>

#include "backends/services/ad_network_core.h"
#include "backends/services/timer_thread.h"
#include "platform/services_settings.h"

namespace bs::services {

class SimulatedAdNetwork final : public AdNetworkCore {
public:
    SimulatedAdNetwork(EngineHost& host, const ServicesSettings& settings, uint64_t seed = std::random_device{}());
    ~SimulatedAdNetwork() override;

    void Initialize(std::function<void(const InitializationStatus&)> onComplete) override;

private:
    void loadStarted(int id, AdKind kind, const std::string& unit, uint64_t generation) override;
    void shown(int id, AdKind kind, double at) override;
    void dispatch(std::function<void()> job) override { worker_.after(0, std::move(job)); }
    double now() const override;
    double runSeconds(AdKind kind) const override;
    bool isTestUnit(const std::string& unit) const;

    const ServicesSettings settings_;
    const std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
    std::mutex randomMutex_;
    std::mt19937_64 random_;
    TimerThread worker_;  // last: it stops first, before what its jobs use
};

}  // namespace bs::services
