#include "backends/desktop/game/scripted_session.h"

#include <cstdio>
#include <iostream>
#include <sstream>
#include <vector>

#include "backends/desktop/frame_timing.h"
#include "backends/desktop/game/folder_in_use_window.h"
#include "backends/desktop/game/game_window.h"
#include "backends/desktop/game/window_script_host.h"
#include "backends/native/desktop_prefs.h"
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

// The script of --script, with a launch first when it has none; false (the reason told) when the
// file cannot be read.
bool readScript(const GameOptions& options, std::string& script) {
    if (std::string problem; !options.script.empty() && !script::readScriptFile(options.script, script, problem)) {
        std::cerr << "ballsort: --script: " << options.script << " " << problem << "\n";
        return false;
    }
    if (!hasLaunchLine(script)) script = "launch\n" + script;
    return true;
}

WindowScriptOptions hostOptionsFor(const GameOptions& options, const DrawableSize& size) {
    WindowScriptOptions hostOptions;
    hostOptions.levelsDir = options.levelsDir;
    hostOptions.seed = options.seed;
    hostOptions.scene = options.scene;
    hostOptions.width = size.width;
    hostOptions.height = size.height;
    hostOptions.hintsOnAWorker = options.benchFrames > 0;
    return hostOptions;
}

// A picture of the game as a player first sees it: after its first frame (the scene's start steps
// have built the board), even with --after 0. Drawn, saved when a screenshot is asked for, shown.
// `drawnMs`: when its drawing had been asked for (nowMs()).
bool showFirstFrame(EngineHost& engine, gl::GlRenderer& renderer, DesktopWindow& window, const std::string& screenshot,
                    double& drawnMs) {
    if (engine.frame() == 0) engine.step(1.0f / 60);
    DrawList frame;
    engine.buildDrawList(frame);
    renderer.draw(frame);
    drawnMs = nowMs();
    if (!screenshot.empty()) {
        // The picture as a player sees the board a moment later: from the kept picture of the
        // resting board, with its smoothed edges.
        renderer.draw(frame);
        if (!window.screenshot(screenshot)) return false;
    }
    window.swap();
    // The launch ends when the first frame is on the screen, not when its drawing was asked for.
    renderer.finish();
    return true;
}

// What --bench-frames measures besides the frames: the window's size and the launch, its stages
// in ms from the session's start: window and renderer ready, the script run (the game booted, its
// level read), the first frame's drawing asked for, and that frame on the screen.
struct LaunchFigures {
    DrawableSize size;
    double windowMs, scriptMs, drawnMs, firstFrameMs;
    int64_t firstFrameNs;
};

// --bench-frames: each frame timed part by part, with a ball always on its way (taps a lift and a
// drop apart, as a quick player would); the figures go to standard output as one JSON line.
int timeFrames(const GameOptions& options, script::ScriptRunner& runner, EngineHost& engine, gl::GlRenderer& renderer,
               DesktopWindow& window, const LaunchFigures& launch) {
    const std::string taps[] = {options.benchFrom, options.benchTo, options.benchTo, options.benchFrom};
    constexpr int kFramesPerTap = 12;
    std::ostringstream dumps;  // dump lines of the script are not wanted here
    std::string error;
    DrawList frame;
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
            engine.step(1.0f / 60);
        }
        lap(parts.logic);
        engine.buildDrawList(frame);
        lap(parts.build);
        renderer.draw(frame);
        lap(parts.issue);
        renderer.finish();
        lap(parts.raster);
        window.swap();
        lap(parts.present);
        record.add(parts);
    }
    std::printf("{\"width\":%d,\"height\":%d,%s,\"launch_window_ms\":%.1f,\"launch_script_ms\":%.1f,"
                "\"launch_drawn_ms\":%.1f,\"first_frame_ms\":%.1f,\"first_frame_unix_ns\":%lld,"
                "\"peak_rss_kib\":%ld,\"layers_drawn\":%llu,\"frames_composed\":%llu}\n",
                launch.size.width, launch.size.height, record.jsonFields().c_str(), launch.windowMs, launch.scriptMs,
                launch.drawnMs, launch.firstFrameMs, (long long)launch.firstFrameNs, peakResidentKiB(),
                (unsigned long long)renderer.staticLayersDrawn(), (unsigned long long)renderer.framesComposed());
    return 0;
}

}  // namespace

int runScriptedSession(const GameOptions& options) {
    const double launchedMs = nowMs();
    std::string script;
    if (!readScript(options, script)) return 2;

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
    const double windowMs = nowMs() - launchedMs;

    PreferenceStore& store = options.dataDir ? *named.store : scratch;
    const DrawableSize size = window.drawableSize();
    WindowScriptHost host(hostOptionsFor(options, size), store);
    script::ScriptRunner runner(host);
    std::istringstream lines(script);
    std::ostringstream dumps;  // dump lines of the script are not wanted here
    if (const int status = runner.run(lines, dumps, std::cerr); status != 0) return status;
    std::string error;
    if (!runner.execute("advance " + std::to_string(options.after), dumps, error)) {
        std::cerr << "ballsort: " << error << "\n";
        return 2;
    }
    const double scriptMs = nowMs() - launchedMs;
    EngineHost* engine = host.engine();
    if (!engine) {
        std::cerr << "ballsort: the script did not start the game\n";
        return 2;
    }

    double drawnMs = 0;
    if (!showFirstFrame(*engine, renderer, window, options.screenshot, drawnMs)) return 1;
    const int64_t firstFrameNs = wallClockNs();
    const LaunchFigures launch{size, windowMs, scriptMs, drawnMs - launchedMs, nowMs() - launchedMs, firstFrameNs};
    if (options.benchFrames > 0) return timeFrames(options, runner, *engine, renderer, window, launch);
    return 0;
}

}  // namespace bs::desktop
