// The desktop game's host for scripts (--screenshot, --bench-frames): the game on a fixed clock of
// 60 frames per second, in the real window's size, with a store of the script's own and the
// scripted services (ads fill only when the script says so).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "backends/script/script_runner.h"
#include "backends/services/script_services.h"
#include "platform/draw_list.h"

namespace bs::desktop {

struct WindowScriptOptions {
    std::optional<std::string> levelsDir;
    std::optional<uint64_t> seed;
    int width = 540, height = 960;
    int scene = 0;  // the scene a launch starts in
    // Timing runs search for hints and the level's par on a worker thread, as the game does, so
    // that a proof never holds up the frames they time; pictures keep the in-frame search, whose
    // answers come on the same frame on every machine.
    bool hintsOnAWorker = false;
};

class WindowScriptHost final : public script::ScriptHost {
public:
    WindowScriptHost(WindowScriptOptions options, PreferenceStore& store)
        : options_(std::move(options)), store_(store) {}

    void launch() override;
    EngineHost* engine() override { return engine_.get(); }
    PreferenceStore& store() override { return store_; }
    float frameTime() const override { return 1.0f / 60; }
    void frames(int count) override;
    bool hostCommand(const std::vector<std::string>& words, std::ostream& out, bool& ok, std::string& error) override {
        return services_.command(words, ads_.get(), ok, error);
    }

private:
    WindowScriptOptions options_;
    PreferenceStore& store_;
    services::ScriptServices services_;  // the ads and remote configuration follow the script
    std::shared_ptr<services::ScriptedAdNetwork> ads_;
    std::unique_ptr<EngineHost> engine_;
};

}  // namespace bs::desktop
