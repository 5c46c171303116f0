// ballsort-gl-demo: shows the demo board in a window, to look at and tune the renderer.
//
//   ballsort-gl-demo [--size WxH] [--frames N] [--screenshot FILE.png] [--markers FILE.json]
//                    [--bench N] [--no-vsync] [--confetti] [--msaa SAMPLES]
//                    [--board COUNTxROWS] [--bucket-theme 0..11] [--ball-theme 0..11] [--catalogue]
//
// --board shows COUNT tubes (up to 14) in one or two rows instead of the five-tube showcase;
// --catalogue shows the twelve themes, tube i with bucket theme i holding balls of ball theme i.
//
// Initialise / Update / Draw / Shut down, as the game's own main will. Game time advances by a
// fixed 1/60 s per frame, so a screenshot after N frames always shows the same moment.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "backends/desktop/demo/demo_scene.h"
#include "backends/desktop/desktop_window.h"
#include "backends/gl/gl_api.h"
#include "backends/gl/gl_renderer.h"
#include "platform/log.h"

namespace {

struct Options {
    int width = 540, height = 960;
    int frames = -1;  // run until the window closes
    std::string screenshot, markers;
    int bench = 0;
    bool vsync = true;
    bool confetti = false;
    int msaa = 4;
    bs::demo::BoardSetup board;
};

bool parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const auto value = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
        if (a == "--size") {
            if (std::sscanf(value().c_str(), "%dx%d", &o.width, &o.height) != 2 || o.width <= 0 || o.height <= 0) return false;
        } else if (a == "--frames") {
            o.frames = std::atoi(value().c_str());
        } else if (a == "--screenshot") {
            o.screenshot = value();
        } else if (a == "--markers") {
            o.markers = value();
        } else if (a == "--bench") {
            o.bench = std::atoi(value().c_str());
        } else if (a == "--no-vsync") {
            o.vsync = false;
        } else if (a == "--board") {
            if (std::sscanf(value().c_str(), "%dx%d", &o.board.count, &o.board.rows) < 1 || o.board.count < 1 ||
                o.board.count > 14)
                return false;
        } else if (a == "--bucket-theme") {
            o.board.bucketTheme = std::clamp(std::atoi(value().c_str()), 0, 11);
        } else if (a == "--ball-theme") {
            o.board.ballTheme = std::clamp(std::atoi(value().c_str()), 0, 11);
        } else if (a == "--catalogue") {
            o.board = {12, 2, 0, 0, true};
        } else if (a == "--msaa") {
            o.msaa = std::atoi(value().c_str());
        } else if (a == "--confetti") {
            o.confetti = true;
        } else {
            return false;
        }
    }
    if (!o.screenshot.empty() && o.frames < 0) o.frames = 60;
    if (o.bench > 0) {
        o.vsync = false;
        o.frames = std::max(o.frames, 0) + o.bench;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parse(argc, argv, options)) {
        std::cerr << "usage: ballsort-gl-demo [--size WxH] [--frames N] [--screenshot FILE.png] "
                     "[--markers FILE.json] [--bench N] [--no-vsync] [--confetti] [--msaa SAMPLES]\n"
                     "                        [--board COUNTxROWS] [--bucket-theme 0..11] [--ball-theme 0..11] [--catalogue]\n";
        return 2;
    }
    bs::log().setListener([](const bs::LogLine& line) {
        std::cerr << (line.level == bs::LogLevel::Error ? "error: " : "") << line.text << "\n";
    });

    // Initialise
    bs::desktop::DesktopWindow window;
    bs::desktop::WindowOptions windowOptions;
    windowOptions.title = "Ball Sort - renderer demo";
    windowOptions.width = options.width;
    windowOptions.height = options.height;
    windowOptions.vsync = options.vsync;
    windowOptions.maxFps = options.bench > 0 ? 0 : 60;
    windowOptions.multisamples = options.msaa;
    if (!window.open(windowOptions)) return 1;
    bs::gl::GlRenderer renderer;
    if (!renderer.init()) return 1;
    const bs::demo::DemoScene scene(options.board);
    bs::DrawList list;
    std::vector<double> frameMs, drawMs;

    for (int frame = 0; !window.quitRequested() && (options.frames < 0 || frame < options.frames); ++frame) {
        // Update
        for (const auto& e : window.pollEvents())
            if (e.type == bs::desktop::WindowEvent::Type::KeyDown && e.key == "Escape") window.requestQuit();
        const bs::desktop::DrawableSize size = window.drawableSize();

        // Draw
        const auto start = std::chrono::steady_clock::now();
        scene.fill(list, size.width, size.height, float(frame + 1) / 60.0f, options.confetti);
        renderer.draw(list);
        const bool last = options.frames >= 0 && frame + 1 == options.frames;
        if (last && !options.screenshot.empty() && !window.screenshot(options.screenshot)) return 1;
        if (options.bench > 0) glFinish();
        const auto drawn = std::chrono::steady_clock::now();
        window.swap();
        if (options.bench > 0 && frame >= options.frames - options.bench) {
            const auto ms = [](auto d) { return std::chrono::duration<double, std::milli>(d).count(); };
            drawMs.push_back(ms(drawn - start));
            frameMs.push_back(ms(std::chrono::steady_clock::now() - start));
        }
    }

    // Shut down
    if (!options.markers.empty()) {
        std::ofstream out(options.markers);
        out << bs::demo::markersJson(list, scene.ballMarkers(list), scene.levelLabelRect(list.width, list.height),
                                       scene.resources());
        if (!out) {
            bs::log().error("demo: cannot write " + options.markers);
            return 1;
        }
    }
    if (!frameMs.empty()) {
        // Frame: build the list, draw, finish and present. Draw: the same without presenting.
        std::sort(frameMs.begin(), frameMs.end());
        std::sort(drawMs.begin(), drawMs.end());
        std::printf("frames: %zu at %dx%d, frame median %.2f ms (90th percentile %.2f ms), draw median %.2f ms, "
                    "mesh uploads %llu\n",
                    frameMs.size(), list.width, list.height, frameMs[frameMs.size() / 2], frameMs[frameMs.size() * 9 / 10],
                    drawMs[drawMs.size() / 2], static_cast<unsigned long long>(renderer.meshUploads()));
    }
    return 0;
}
