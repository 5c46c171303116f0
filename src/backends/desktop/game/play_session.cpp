// Initialise (store, window, renderer, engine, game) / frame (events, one engine step, draw list,
// renderer, swap) / shut down (members in reverse: engine, renderer, window, the store last).
#include "backends/desktop/game/play_session.h"

#include <algorithm>
#include <cstdio>

#include "backends/boot/boot_game.h"
#include "backends/desktop/game/desktop_services.h"
#include "backends/desktop/game/folder_in_use_window.h"
#include "backends/native/write_journal.h"
#include "backends/desktop/game/game_window.h"
#include "backends/desktop/game/sdl_vibrator.h"
#include "backends/native/desktop_prefs.h"
#include "backends/native/game_assets.h"
#include "backends/services/solver_move_hints.h"
#include "content/ad_screens.h"
#include "content/catalogue_scene.h"
#include "content/debug_scene.h"
#include "platform/log.h"
#include "platform/vibrator.h"

namespace bs::desktop {

namespace {
// Whatever comes due within a display frame is drawn at the full rate.
constexpr double kDisplayFrameSeconds = 1.0 / 60;
}  // namespace

PlaySession::PlaySession() = default;
PlaySession::~PlaySession() = default;

// False means the session must not run frames; the reason for an unknown scene or a folder in use
// has been logged by then. The order matters: the store comes first, as its state decides whether
// to go on and what the title says, and bootGame comes after the services and hooks are in place.
bool PlaySession::initialise(const GameOptions& options, int argc, const char* const argv[]) {
    if (options.scene != content::kGameScene && options.scene != content::kDebugScene &&
        options.scene != content::kAdTestScene && options.scene != content::kCatalogueScene) {
        log().error("there is no scene " + std::to_string(options.scene) +
                    "; the game has scenes game, ad-test, debug and catalogue");
        return false;
    }
    prefs_ = openDesktopPreferenceStore(dataDirSourcesFromProcess(argc, argv));
    if (prefs_.folderInUse()) {
        log().error(prefs_.folderLock.message());
        showFolderInUse(options, prefs_.folderLock);
        return false;
    }
    // The store is moved out and whatever comes back takes its place, so this has to happen before
    // boot.store takes the raw pointer.
    prefs_.store = journalWritesIfAsked(std::move(prefs_.store));
    WindowOptions windowOptions;
    if (!prefs_.canSave()) windowOptions.title += " - progress cannot be saved";
    if (!openGameWindow(options, windowOptions, window_, renderer_)) return false;

    engine_ = std::make_unique<EngineHost>();
    engine_->services().provide<Vibrator>(std::make_shared<SdlVibrator>());
    engine_->services().provide<MoveHints>(
        std::make_shared<services::SolverMoveHints>(services::SolverMoveHints::Where::WorkerThread));
    provideDesktopServices(*engine_, desktopDataDir(argc, argv), options.servicesFile);
    const DrawableSize size = window_.drawableSize();
    engine_->setPostWakeHook(DesktopWindow::wake);
    engine_->setBackdropStill(options.stillBackdrop);
    GameBoot boot;
    // Only borrowed: prefs_ keeps ownership and has to outlive the engine.
    boot.store = prefs_.store.get();
    boot.assets = openGameAssets(options.levelsDir);
    boot.seed = options.seed;
    boot.width = size.width;
    boot.height = size.height;
    boot.scene = options.scene;
    bootGame(*engine_, boot);
    playingSince_ = secondsSinceLaunch();
    // The limit counts from here, not from launch: if booting ended at 0.8 s, --quit-after 10
    // quits at 10.8.
    if (options.quitAfter > 0) quitAt_ = playingSince_ + options.quitAfter;
    return true;
}

bool PlaySession::timeIsUp() {
    // A quitAt_ of 0 means no limit was asked for.
    if (quitAt_ <= 0 || secondsSinceLaunch() < quitAt_) return false;
    char line[96];
    std::snprintf(line, sizeof line, "%ld frames drawn in %.3f s", framesDrawn_, secondsSinceLaunch() - playingSince_);
    log().info(line);
    return true;
}

double PlaySession::secondsSinceLaunch() const {
    return std::chrono::duration<double>(Clock::now() - launchedAt_).count();
}

// `woken` says that input has just arrived; posts waiting in the engine count the same way.
FrameNeeds PlaySession::needs(bool woken) const {
    return {engine_->animating(kDisplayFrameSeconds), engine_->backdropStill(), woken || engine_->postsWaiting(),
            engine_->secondsUntilDue()};
}

bool PlaySession::frame() {
    // Idle: sleep until the next frame is due, or until input or a service's callback arrives. A
    // write waiting for the store is retried at least once a second meanwhile.
    constexpr double kLongestIdleWait = 1.0;
    // With the next frame due in 0.03 s the wait is 0.03; with nothing due for a minute it is 1 s,
    // after which the loop comes round for the store.
    double wait = std::min(schedule_.secondsToWait(secondsSinceLaunch(), needs(false)), kLongestIdleWait);
    // Keeps a long sleep from overrunning the quit time; a moment already past gives 0 rather than
    // a negative wait.
    if (quitAt_ > 0) wait = std::min(wait, std::max(0.0, quitAt_ - secondsSinceLaunch()));
    if (wait > 0) {
        window_.waitForEvent(wait);
        window_.frameWasHeld();
    }
    // Asked after the wait, since the time may have run out during it.
    if (timeIsUp()) return false;
    const std::vector<WindowEvent>& events = window_.pollEvents();
    for (const WindowEvent& e : events) deliver(*engine_, e);  // the window notes a quit itself
    if (window_.quitRequested()) return false;
    double dt = 0;
    // No frame is due yet, so nothing is stepped or drawn, but the store still gets its retry.
    // Otherwise `dt` now holds the time to step by.
    if (!schedule_.beginFrame(secondsSinceLaunch(), needs(!events.empty()), dt)) {
        prefs_.retryPendingWrites();
        return true;
    }
    // The step comes before the draw list is built, so the picture shows the state after this
    // frame's input.
    engine_->step(float(dt));
    prefs_.retryPendingWrites();
    engine_->buildDrawList(drawList_);
    renderer_.draw(drawList_);
    window_.swap();
    ++framesDrawn_;
    // Logged after the swap, so the figure covers everything from launch to the first picture
    // handed over for display.
    if (firstFrame_) {
        firstFrame_ = false;
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - launchedAt_).count();
        char line[64];
        std::snprintf(line, sizeof line, "first frame shown %.1f ms after launch", ms);
        log().info(line);
    }
    return true;
}

int runPlaySession(const GameOptions& options, int argc, const char* const argv[]) {
    PlaySession session;
    if (!session.initialise(options, argc, argv)) return options.scene != 0 ? 2 : 1;
    // The work is all in the condition; the loop ends when the player quits or the time is up.
    while (session.frame()) {
    }
    return 0;
}

}  // namespace bs::desktop
