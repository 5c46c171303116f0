// The ad network of headless runs: nothing happens unless the script says so. With fill on, every
// load fills at the next frame; with random fill, each load fills or fails ("No fill.") at the next
// frame, by a seeded draw; otherwise a load waits for `loaded` or `failed`. Callbacks run on the
// game thread, at the moment the script (or the game) causes them.
#pragma once

#include <cstdint>
#include <random>
#include <string>

#include "backends/services/ad_network_core.h"

namespace bs::services {

class ScriptedAdNetwork final : public AdNetworkCore {
public:
    explicit ScriptedAdNetwork(EngineHost& host) : AdNetworkCore(host), host_(host) {}

    void Initialize(std::function<void(const InitializationStatus&)> onComplete) override;

    void setFill(bool on) { fill_ = on ? Fill::Always : Fill::Never; }
    // Every load answers at the next frame: filled or failed, half and half, the same for a seed.
    void setRandomFill(uint64_t seed) {
        fill_ = Fill::Random;
        random_.seed(seed);
    }
    bool fill() const { return fill_ == Fill::Always; }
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

    enum class Fill { Never, Always, Random };
    EngineHost& host_;
    Fill fill_ = Fill::Never;
    std::mt19937_64 random_;
};

}  // namespace bs::services
