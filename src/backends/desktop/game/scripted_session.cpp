#include "backends/desktop/game/scripted_session.h"

#include <cstdio>
#include <iostream>
#include <sstream>
#include <vector>

#include "backends/desktop/core/desktop_prefs.h"
#include "backends/desktop/frame_timing.h"
#include "backends/desktop/game/folder_in_use_window.h"
#include "backends/desktop/game/game_window.h"
#include "backends/desktop/game/window_script_host.h"
#include "backends/script/script_runner.h"
#include "platform/log.h"
#include "platform/preference_store.h"

namespace bs::desktop {

namespace {

bool hasLaunchLine(const std::string& script) {
    std::istringstream in(script);
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::string first;
        if (words >> first && first == "launch") return true;
    }
    return false;
}

}  // namespace

int runScriptedSession(const GameOptions& options) {
    const double launchedMs = nowMs();
    std::string script;
    if (std::string problem; !options.script.empty() && !script::readScriptFile(options.script, script, problem)) {
        std::cerr << "ballsort: --script: " << options.script << " " << problem << "\n";
        return 2;
    }
    if (!hasLaunchLine(script)) script = "launch\n" + script;

    // A screenshot never touches the player's progress unless a data folder is named.
    MemoryPreferenceStore scratch;
    DesktopPreferences named;
    if (options.dataDir) named = openDesktopPreferenceStore({options.dataDir, {}, {}, {}});
    if (named.folderInUse()) {
        log().error(named.folderLock.message());
        showFolderInUse(options, named.folderLock);
        return 1;
    }

    DesktopWindow window;
    gl::GlRenderer renderer;
    WindowOptions windowOptions;
    windowOptions.vsync = options.benchFrames == 0;  // timing wants every frame drawn, not paced
    windowOptions.maxFps = 0;
    if (!openGameWindow(options, windowOptions, window, renderer)) return 1;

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
    if (!options.screenshot.empty() && !window.screenshot(options.screenshot)) return 1;
    window.swap();
    // The launch ends when the first frame is on the screen, not when its drawing was asked for.
    renderer.finish();
    const int64_t firstFrameNs = wallClockNs();
    const double firstFrameMs = nowMs() - launchedMs;

    if (options.benchFrames > 0) {
        // A ball always on its way while the frames are timed: taps a lift and a drop apart, as
        // a quick player would.
        const std::string taps[] = {options.benchFrom, options.benchTo, options.benchTo, options.benchFrom};
        constexpr int kFramesPerTap = 12;
        FrameRecord record;
        for (int i = 0; i < options.benchFrames; ++i) {
            FrameParts parts;
            double t = nowMs();
            const auto lap = [&t](double& part) {
                const double now = nowMs();
                part = now - t;
                t = now;
            };
            if (!options.benchFrom.empty() && i % kFramesPerTap == 0) {
                if (!runner.execute("tap " + taps[(i / kFramesPerTap) % 4], dumps, error)) {
                    std::cerr << "ballsort: " << error << "\n";
                    return 2;
                }
            } else {
                engine->step(1.0f / 60);
            }
            lap(parts.logic);
            engine->buildDrawList(frame);
            lap(parts.build);
            renderer.draw(frame);
            lap(parts.issue);
            renderer.finish();
            lap(parts.raster);
            window.swap();
            lap(parts.present);
            record.add(parts);
        }
        std::printf("{\"width\":%d,\"height\":%d,%s,\"first_frame_ms\":%.1f,\"first_frame_unix_ns\":%lld,"
                    "\"peak_rss_kib\":%ld}\n",
                    size.width, size.height, record.jsonFields().c_str(), firstFrameMs, (long long)firstFrameNs,
                    peakResidentKiB());
    }
    return 0;
}

}  // namespace bs::desktop
