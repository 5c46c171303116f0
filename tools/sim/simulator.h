// ballsort-sim's host: the real game on the headless backend, driven by the game's script language
// (backends/script/script_runner.h lists the commands), printing state dumps.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backends/headless/headless_host.h"
#include "backends/services/script_services.h"
#include "backends/script/script_runner.h"
#include "platform/analytics.h"
#include "platform/preference_store.h"

namespace bs::sim {

struct SimOptions {
    std::string levelsDir;
    std::optional<uint64_t> seed;
    int fps = 60;
    int width = 1080, height = 1920;  // screen pixels
    int scene = 0;                    // the scene a launch starts in (the game: 0)
    std::string servicesFile;         // services settings; "" keeps the built-in defaults
};

class Simulator final : public script::ScriptHost {
public:
    Simulator(SimOptions options, PreferenceStore& store);
    ~Simulator() override;

    // Runs the script; a bad line stops it with a message naming the line. Returns the exit status.
    int run(std::istream& script, std::ostream& out, std::ostream& err) { return runner_.run(script, out, err); }
    // One command; false with `error` set when the line is bad.
    bool execute(const std::string& line, std::ostream& out, std::string& error) {
        return runner_.execute(line, out, error);
    }

    void launch() override;
    EngineHost* engine() override { return host_ ? &host_->engine() : nullptr; }
    PreferenceStore& store() override { return store_; }
    float frameTime() const override { return 1.0f / float(options_.fps); }
    void frames(int count) override;
    void dump(std::ostream& out) override;
    bool hostCommand(const std::vector<std::string>& words, std::ostream& out, bool& ok, std::string& error) override {
        return services_.command(words, host_ ? &host_->ads() : nullptr, ok, error);
    }

private:
    void stashRecords();

    SimOptions options_;
    PreferenceStore& store_;
    std::unique_ptr<HeadlessHost> host_;
    std::vector<HapticPulse> haptics_;  // kept across a restart until the next dump
    std::vector<AnalyticsEvent> analytics_;
    services::ScriptServices services_;  // kept across restarts, as a device keeps its services' state
    script::ScriptRunner runner_{*this};
};

}  // namespace bs::sim
