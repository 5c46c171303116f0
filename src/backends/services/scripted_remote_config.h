// The remote configuration of headless runs: the script sets what a successful fetch serves and how
// fetches and the dependency check end. Continuations run on the game thread at the next frame, so
// runs are exact. The script (and the activated values, as a device keeps them) may outlive one
// application run: the simulator keeps it across restarts.
#pragma once

#include <memory>
#include <string>

#include "backends/services/config_values.h"

namespace bs {
class EngineHost;
}

namespace bs::services {

enum class FetchOutcome { Ok, Fail, Throttle, Cancel, Pending };
bool parseFetchOutcome(const std::string& name, FetchOutcome& out);

struct RemoteScript {
    ConfigValues served;            // what the next successful fetch serves
    FetchOutcome fetch = FetchOutcome::Ok;
    bool dependenciesOk = true;
    ConfigValues activated;         // kept between runs
    int fetches = 0;
};

class ScriptedRemoteConfig final : public RemoteConfig {
public:
    ScriptedRemoteConfig(EngineHost& host, std::shared_ptr<RemoteScript> script);

    void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> continuation) override;
    std::string DefaultInstance() const override { return "[DEFAULT]"; }
    void SetDefaults(const std::map<std::string, ConfigDefault>& defaults) override { state_.setDefaults(defaults); }
    void FetchAsync(double cacheExpirationSeconds, std::function<void(const FetchTask&)> onMainThread) override;
    bool ActivateFetched() override;
    ConfigValue GetValue(const std::string& key) const override { return state_.value(key); }
    ConfigInfo Info() const override { return state_.info(); }

    RemoteScript& script() { return *script_; }
    const ConfigState& state() const { return state_; }

private:
    EngineHost& host_;
    std::shared_ptr<RemoteScript> script_;
    ConfigState state_;
};

}  // namespace bs::services
