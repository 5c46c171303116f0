// The built-in ad network in the browser, which has no threads: the same load times, fill rate and
// test units as the desktop's, but its timers are run from the animation-frame loop (pump), on the
// page's one thread, before the engine's step. Full-screen ads run on the page's clock, so they
// keep counting while game time is paused.
#pragma once

#include <functional>
#include <random>
#include <vector>

#include "backends/services/ad_network_core.h"
#include "platform/services_settings.h"

namespace bs::web {

class BrowserAdNetwork final : public services::AdNetworkCore {
public:
    BrowserAdNetwork(EngineHost& host, const ServicesSettings& settings, uint64_t seed = std::random_device{}());

    void Initialize(std::function<void(const InitializationStatus&)> onComplete) override;
    // Runs every job that is due at `nowSeconds` (the page's clock), in due order.
    void pump(double nowSeconds);

private:
    struct Job {
        double due;
        uint64_t order;
        std::function<void()> run;
    };
    void after(double seconds, std::function<void()> job);
    void loadStarted(int id, services::AdKind kind, const std::string& unit, uint64_t generation) override;
    void shown(int id, services::AdKind kind, double at) override;
    void dispatch(std::function<void()> job) override { after(0, std::move(job)); }
    double now() const override { return now_; }
    double runSeconds(services::AdKind kind) const override;
    bool isTestUnit(const std::string& unit) const;

    const ServicesSettings settings_;
    std::mt19937_64 random_;
    std::vector<Job> jobs_;
    uint64_t order_ = 0;
    double now_ = 0;
};

}  // namespace bs::web
