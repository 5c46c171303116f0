#include "backends/desktop/game/scripted_session.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <vector>

#include "backends/desktop/core/desktop_prefs.h"
#include "backends/desktop/game/game_window.h"
#include "backends/desktop/game/window_script_host.h"
#include "backends/script/script_runner.h"
#include "platform/log.h"
#include "platform/preference_store.h"

namespace bs::desktop {

namespace {
using Clock = std::chrono::steady_clock;

bool hasLaunchLine(const std::string& script) {
    std::istringstream in(script);
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::string first;
        if (words >> first && first == "launch") return true;
    }
    return false;
}

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

long peakResidentKiB() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
    return -1;
}
}  // namespace

int runScriptedSession(const GameOptions& options) {
    const auto launchedAt = Clock::now();
    std::string script;
    if (!options.script.empty()) {
        std::ifstream file(options.script);
        if (!file) {
            std::cerr << "ballsort: cannot read the script " << options.script << "\n";
            return 2;
        }
        std::stringstream text;
        text << file.rdbuf();
        script = text.str();
    }
    if (!hasLaunchLine(script)) script = "launch\n" + script;

    DesktopWindow window;
    gl::GlRenderer renderer;
    WindowOptions windowOptions;
    windowOptions.vsync = options.benchFrames == 0;  // timing wants every frame drawn, not paced
    windowOptions.maxFps = 0;
    if (!openGameWindow(options, windowOptions, window, renderer)) return 1;

    // A screenshot never touches the player's progress unless a data folder is named.
    MemoryPreferenceStore scratch;
    DesktopPreferences named;
    if (options.dataDir) named = openDesktopPreferenceStore({options.dataDir, {}, {}, {}});
    PreferenceStore& store = options.dataDir ? *named.store : scratch;
    WindowScriptOptions hostOptions;
    hostOptions.levelsDir = options.levelsDir;
    hostOptions.seed = options.seed;
    hostOptions.scene = options.scene;
    const DrawableSize size = window.drawableSize();
    hostOptions.width = size.width;
    hostOptions.height = size.height;
    WindowScriptHost host(hostOptions, store);
    script::ScriptRunner runner(host);
    std::istringstream lines(script);
    std::ostringstream dumps;  // dump lines of the script are not wanted here
    if (const int status = runner.run(lines, dumps, std::cerr); status != 0) return status;
    std::string error;
    if (!runner.execute("advance " + std::to_string(options.after), dumps, error)) {
        std::cerr << "ballsort: " << error << "\n";
        return 2;
    }
    EngineHost* engine = host.engine();
    if (!engine) {
        std::cerr << "ballsort: the script did not start the game\n";
        return 2;
    }

    // A picture of the game as a player first sees it: after its first frame (the scene's start
    // steps have built the board), even with --after 0.
    if (engine->frame() == 0) engine->step(1.0f / 60);

    DrawList frame;
    engine->buildDrawList(frame);
    renderer.draw(frame);
    const double firstFrameMs = std::chrono::duration<double, std::milli>(Clock::now() - launchedAt).count();
    if (!options.screenshot.empty() && !window.screenshot(options.screenshot)) return 1;
    window.swap();

    if (options.benchFrames > 0) {
        std::vector<double> whole, logic;
        for (int i = 0; i < options.benchFrames; ++i) {
            const auto t0 = Clock::now();
            engine->step(1.0f / 60);
            const auto t1 = Clock::now();
            engine->buildDrawList(frame);
            renderer.draw(frame);
            int w = 0, h = 0;
            if (i + 1 == options.benchFrames) renderer.readPixels(w, h);  // waits for the GPU once
            window.swap();
            const auto t2 = Clock::now();
            logic.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
            whole.push_back(std::chrono::duration<double, std::milli>(t2 - t0).count());
        }
        std::printf("{\"width\":%d,\"height\":%d,\"frames\":%d,\"frame_ms_median\":%.3f,"
                    "\"logic_us_median\":%.2f,\"first_frame_ms\":%.1f,\"peak_rss_kib\":%ld}\n",
                    size.width, size.height, options.benchFrames, median(whole), median(logic), firstFrameMs,
                    peakResidentKiB());
    }
    return 0;
}

}  // namespace bs::desktop
