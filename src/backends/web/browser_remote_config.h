// The remote configuration service in the browser: the values are the shared ConfigState; a fetch
// asks the browser's fetch() for the configured address, and the frame loop (pump) collects the
// answer and runs the continuation on the page's one thread. No source: the fetch succeeds with no
// overrides. A source that is no http(s) address, an unreachable, oversized or malformed document:
// a failed fetch (reason error) with one log line; nothing is activated.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "backends/services/config_values.h"
#include "platform/services_settings.h"

namespace bs::web {

class BrowserRemoteConfig final : public RemoteConfig {
public:
    explicit BrowserRemoteConfig(const ServicesSettings& settings) : settings_(settings) {}

    void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> continuation) override;
    std::string DefaultInstance() const override { return "[DEFAULT]"; }
    void SetDefaults(const std::map<std::string, ConfigDefault>& defaults) override { state_.setDefaults(defaults); }
    void FetchAsync(double cacheExpirationSeconds, std::function<void(const FetchTask&)> onMainThread) override;
    bool ActivateFetched() override { return state_.activate(); }
    ConfigValue GetValue(const std::string& key) const override { return state_.value(key); }
    ConfigInfo Info() const override { return state_.info(); }

    // Runs the continuations that are ready: the dependency check, finished fetches.
    void pump(double nowSeconds);

private:
    struct Pending {
        int request = 0;  // the page's fetch in flight; 0: already answered
        std::string body, error;
        bool ok = false;
        std::function<void(const FetchTask&)> continuation;
    };
    void finish(Pending& p);

    const ServicesSettings settings_;
    services::ConfigState state_;
    std::vector<std::function<void(DependencyStatus)>> dependencyChecks_;
    std::vector<Pending> fetches_;
    double now_ = 0;
    double lastSuccess_ = -1;
};

}  // namespace bs::web
