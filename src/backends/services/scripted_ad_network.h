// The ad network of headless runs: nothing happens unless the script says so. With fill on, every
// load fills at the next frame; otherwise a load waits for `loaded` or `failed`. Callbacks run on the
// game thread, at the moment the script (or the game) causes them.
#pragma once

#include <string>

#include "backends/services/ad_network_core.h"

namespace bs::services {

class ScriptedAdNetwork final : public AdNetworkCore {
public:
    explicit ScriptedAdNetwork(EngineHost& host) : AdNetworkCore(host), host_(host) {}

    void Initialize(std::function<void(const InitializationStatus&)> onComplete) override;

    void setFill(bool on) { fill_ = on; }
    bool fill() const { return fill_; }
    // The latest pending load of `kind` fills (loaded) or fails with `message`; false if none is pending.
    bool loaded(AdKind kind);
    bool failed(AdKind kind, const std::string& message);
    // The shown rewarded ad reports its reward (again, if the script says so twice).
    bool earned();
    // The full-screen ad on display is closed.
    bool closed();

private:
    void loadStarted(int id, AdKind kind, const std::string& unit, uint64_t generation) override;
    void dispatch(std::function<void()> job) override { job(); }
    bool failed(AdKind kind, const std::string& message, bool filled);

    EngineHost& host_;
    bool fill_ = false;
};

}  // namespace bs::services
