// The script interpreter of ballsort-sim: one command per line, run against the real game on the
// headless backend. See sim_main.cpp for the command list.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backends/headless/headless_host.h"
#include "content/game_setup.h"
#include "platform/analytics.h"
#include "platform/preference_store.h"

namespace bs::sim {

struct SimOptions {
    std::string levelsDir;
    std::optional<uint64_t> seed;
    int fps = 60;
    int width = 1080, height = 1920;  // screen pixels
    int scene = 0;                    // the scene a launch starts in (the game: 0)
};

class Simulator {
public:
    Simulator(SimOptions options, PreferenceStore& store);
    ~Simulator();

    // Runs the script; a bad line stops it with a message naming the line. Returns the exit status.
    int run(std::istream& script, std::ostream& out, std::ostream& err);

    // One command; false with `error` set when the line is bad.
    bool execute(const std::string& line, std::ostream& out, std::string& error);

    // The running application's engine; null before the first launch.
    EngineHost* engine() { return host_ ? &host_->engine() : nullptr; }

private:
    void launch();
    void stashRecords();
    bool tapBucket(const std::string& which, std::string& error);
    bool bucketPoint(const std::string& which, Vec2& point, std::string& name, std::string& error,
                     const std::string& cmd);
    bool pressButton(const std::string& name, std::string& error);
    bool callOperation(const std::string& target, std::string& error);

    SimOptions options_;
    PreferenceStore& store_;
    std::unique_ptr<HeadlessHost> host_;
    std::vector<HapticPulse> haptics_;  // kept across a restart until the next dump
    std::vector<AnalyticsEvent> analytics_;
};

}  // namespace bs::sim
