// Initialise (store, engine, game, window, renderer) / Update (events, one engine step) /
// Draw (draw list, renderer, swap) / Shut down (in reverse, the store last).
#include "backends/desktop/game/play_session.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "app/fresh_run.h"
#include "backends/desktop/core/desktop_prefs.h"
#include "backends/desktop/game/game_window.h"
#include "backends/desktop/game/sdl_vibrator.h"
#include "content/game_setup.h"
#include "platform/engine.h"
#include "platform/haptics.h"
#include "platform/log.h"

namespace bs::desktop {

namespace {
using Clock = std::chrono::steady_clock;

// A long stall (a dragged window, a debugger) must not jump the game forward by seconds.
constexpr double kMaxFrameSeconds = 0.1;

void deliver(const WindowEvent& e, Engine& engine, DesktopWindow& window) {
    switch (e.type) {
        case WindowEvent::Type::PointerDown: engine.pressPointer(e.x, e.y); break;
        case WindowEvent::Type::KeyDown: engine.pressKey(e.key); break;
        case WindowEvent::Type::KeyUp: engine.releaseKey(e.key); break;
        case WindowEvent::Type::Resized: engine.setScreenSize(int(e.x), int(e.y)); break;
        case WindowEvent::Type::Quit: window.requestQuit(); break;
        default: break;
    }
}
}  // namespace

int runPlaySession(const GameOptions& options, int argc, const char* const argv[]) {
    const auto launchedAt = Clock::now();
    auto prefs = openDesktopPreferenceStore(dataDirSourcesFromProcess(argc, argv));

    DesktopWindow window;
    gl::GlRenderer renderer;
    WindowOptions windowOptions;
    if (!prefs.canSave()) windowOptions.title += " - progress cannot be saved";
    if (!openGameWindow(options, windowOptions, window, renderer)) return 1;
    SdlVibrator vibrator;
    Haptics::setVibrator(&vibrator);

    startFreshRun();
    Engine engine;
    engine.setPreferenceStore(prefs.store.get());
    if (options.seed) engine.random().setSeed(*options.seed);
    content::GameSetup setup;
    if (options.levelsDir) setup.levelsDir = *options.levelsDir;
    content::installGame(engine, setup);
    const DrawableSize size = window.drawableSize();
    engine.setScreenSize(size.width, size.height);
    if (options.scene != 0) {
        log().error("there is no scene " + std::to_string(options.scene) + "; the game has scene 0");
        return 2;
    }
    engine.launch();

    DrawList frame;
    auto last = Clock::now();
    bool firstFrame = true;
    while (!window.quitRequested()) {
        for (const WindowEvent& e : window.pollEvents()) deliver(e, engine, window);
        const auto now = Clock::now();
        const double dt = std::clamp(std::chrono::duration<double>(now - last).count(), 0.0, kMaxFrameSeconds);
        last = now;
        engine.step(float(firstFrame ? 1.0 / 60 : dt));
        prefs.retryPendingWrites();
        engine.buildDrawList(frame);
        renderer.draw(frame);
        window.swap();
        if (firstFrame) {
            firstFrame = false;
            const double ms = std::chrono::duration<double, std::milli>(Clock::now() - launchedAt).count();
            char line[64];
            std::snprintf(line, sizeof line, "first frame shown %.1f ms after launch", ms);
            log().info(line);
        }
    }
    Haptics::setVibrator(nullptr);
    return 0;
}

}  // namespace bs::desktop
