// The remote configuration service of the desktop game. The dependency check opens its local store
// on a thread of its own, so that it never waits behind a fetch (a server that never answers holds
// a fetch for its whole timeout); a fetch reads the configured source on the worker thread (nothing,
// a file, or an http(s) address through libcurl) and hands its continuation to the game thread.
// A damaged store is set aside and a new one begun. Throttling works as a
// real service's: more than the allowed fetches within the window fail as throttled until the
// oldest of them leaves the window. Activated values persist in the store.
#pragma once

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "backends/services/config_store_sqlite.h"
#include "backends/services/config_values.h"
#include "backends/services/timer_thread.h"
#include "platform/services_settings.h"

namespace bs {
class Engine;
}

namespace bs::services {

class RemoteConfigService final : public RemoteConfig {
public:
    // `storePath` empty: nothing persists. `nowMs` is the wall clock (milliseconds since the epoch).
    // `setAside` moves a damaged store out of the way (the desktop game keeps it with a time stamp);
    // without it a damaged store stays where it is and the dependency check fails.
    RemoteConfigService(Engine& engine, const ServicesSettings& settings, std::filesystem::path storePath,
                        std::function<int64_t()> nowMs = {}, SetAsideDamaged setAside = {});
    ~RemoteConfigService() override;

    void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> continuation) override;
    std::string DefaultInstance() const override { return "[DEFAULT]"; }
    void SetDefaults(const std::map<std::string, ConfigDefault>& defaults) override { state_.setDefaults(defaults); }
    void FetchAsync(double cacheExpirationSeconds, std::function<void(const FetchTask&)> onMainThread) override;
    bool ActivateFetched() override;
    ConfigValue GetValue(const std::string& key) const override { return state_.value(key); }
    ConfigInfo Info() const override { return state_.info(); }

private:
    // Worker-thread parts; the store and the fetch times under `storeMutex_`.
    bool openStore(std::string& error);
    FetchTask fetch(double cacheExpirationSeconds);
    bool readSource(std::string& body, std::string& error);

    Engine& engine_;
    const ServicesSettings settings_;
    const std::filesystem::path storePath_;
    std::function<int64_t()> nowMs_;
    const SetAsideDamaged setAside_;
    ConfigState state_;
    // Shared by the checker and the worker; never held while a source is read.
    std::mutex storeMutex_;
    std::optional<ConfigStoreSqlite> store_;
    std::vector<int64_t> fetchTimes_;
    // Worker-thread only:
    int64_t lastSuccessMs_ = -1;
    std::atomic<bool> stopping_{false};
    TimerThread worker_;   // fetches and the keeping of activated values
    TimerThread checker_;  // dependency checks; last: it stops first
};

}  // namespace bs::services
