// Initialise (canvas and context, renderer, store, engine, game) / frame (page events, one engine
// step, draw list, renderer; the browser shows the frame) / no shut down: the page just closes, and
// every write has already been saved.
#include "backends/web/web_session.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include "backends/boot/boot_game.h"
#include "backends/common/folder_assets.h"
#include "backends/web/browser_ad_network.h"
#include "backends/web/browser_analytics.h"
#include "backends/web/browser_url_opener.h"
#include "backends/web/browser_vibrator.h"
#include "backends/services/solver_move_hints.h"
#include "backends/web/page.h"
#include "backends/windowed/theme_pictures.h"
#include "content/assets.h"
#include "content/panel_escape.h"
#include "engine/host_event.h"
#include "platform/log.h"
#include "platform/open_url.h"
#include "platform/services_settings.h"
#include "platform/vibrator.h"

namespace bs::web {

namespace {
// Whatever comes due within a display frame is drawn at the full rate.
constexpr double kDisplayFrameSeconds = 1.0 / 60;
// Where the build embeds the game's data files (the level records) in the program's file system.
constexpr const char* kEmbeddedAssets = "/assets";

EM_BOOL onVisibilityChange(int, const EmscriptenVisibilityChangeEvent* e, void* user) {
    static_cast<WebSession*>(user)->setHidden(e->hidden != 0);
    return EM_FALSE;
}

EM_JS(int, bsFixedResolution, (), {
    return new URLSearchParams(location.search).get("resolution") === "fixed" ? 1 : 0;
});

EM_JS(void, bsExposeTestHooks, (void* session), {
    window.ballsortTestHooks = {
        forceFrameMs: function(ms) { _ballsort_test_force_frame_ms(session, ms === null ? -1 : ms); },
        setBackdropStill: function(still) { _ballsort_test_backdrop_still(session, still ? 1 : 0); },
    };
});
}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void ballsort_test_force_frame_ms(bs::web::WebSession* s, double ms) {
    s->forceFrameMsForTests(ms);
}
extern "C" EMSCRIPTEN_KEEPALIVE void ballsort_test_backdrop_still(bs::web::WebSession* s, int still) {
    s->setBackdropStill(still != 0);
}

WebSession::WebSession() : resolution_(bsFixedResolution() != 0) {}
WebSession::~WebSession() = default;

bool WebSession::initialise() {
    if (!canvas_.open("#canvas")) {
        showPageMessage("Ball Sort 3D needs WebGL 2, which this browser does not offer or has switched off. "
                        "Please open the game in an up-to-date Chrome, Firefox, Safari or Edge.");
        return false;
    }
    content::prepareThemeMeshes();
    if (!renderer_.init()) {
        showPageMessage("Ball Sort 3D could not set up its drawing on this browser's WebGL 2.");
        return false;
    }
    windowed::renderThemePictures(renderer_);  // the theme buttons' pictures, drawn when first shown
    prefs_ = std::make_unique<LocalStoragePrefs>();

    engine_ = std::make_unique<EngineHost>();
    engine_->services().provide<Vibrator>(std::make_shared<BrowserVibrator>());
    provideServices();
    GameBoot boot;
    boot.store = prefs_.get();
    boot.assets = std::make_shared<FolderAssets>(kEmbeddedAssets);
    boot.width = canvas_.size().width;
    boot.height = canvas_.size().height;
    bootGame(*engine_, boot);
    applyCanvasSize();  // the safe-area insets too

    // The back gesture closes the panel on top while one is open (backends/web/back_gesture.h).
    input_.attach(canvas_, [this] { return content::escapeButton(engine_->scene()) != nullptr; });
    probe_ = std::make_unique<WebProbe>(*engine_, canvas_);
    probe_->expose();
    bsExposeTestHooks(this);
    EmscriptenVisibilityChangeEvent visibility;
    if (emscripten_get_visibility_status(&visibility) == EMSCRIPTEN_RESULT_SUCCESS) hidden_ = visibility.hidden != 0;
    emscripten_set_visibilitychange_callback(this, EM_FALSE, onVisibilityChange);
    return true;
}

void WebSession::provideServices() {
    // The built-in settings; analytics read theirs from the site's services.json (browser_analytics.h).
    const ServicesSettings settings;
    Services& s = engine_->services();
    s.provide<ServicesSettings>(std::make_shared<ServicesSettings>(settings));
    ads_ = std::make_shared<BrowserAdNetwork>(*engine_, settings);
    s.provide<AdNetwork>(ads_);
    s.provide<UrlOpener>(std::make_shared<BrowserUrlOpener>());
    remoteConfig_ = std::make_shared<BrowserRemoteConfig>(settings);
    s.provide<RemoteConfig>(remoteConfig_);
    analytics_ = std::make_shared<BrowserAnalytics>(*prefs_);
    s.provide<AnalyticsSink>(analytics_);
    // The search runs in a Web Worker, which blocks no frame: the desktop's state budget decides
    // (the same answers on a slow phone as on a fast computer), the clock only stops a search that
    // runs on far too long. Without a worker it runs in the frame that asks, within that frame's
    // budget.
    solver::Limits workerLimits;
    workerLimits.time_budget = std::chrono::seconds(30);
    hints_ = std::make_shared<WorkerMoveHints>(workerLimits, services::SolverMoveHints::inFrameBudget());
    s.provide<MoveHints>(hints_);
}

void WebSession::applyCanvasSize() {
    const CanvasSize& size = canvas_.size();
    engine_->setScreenSize(size.width, size.height);
    engine_->setScreenInsets({size.insetLeft, size.insetTop, size.insetRight, size.insetBottom});
}

void WebSession::setHidden(bool hidden) {
    hidden_ = hidden;
    if (!hidden) {
        schedule_.restart();  // the hidden time never reaches the game
        lastCallbackMs_ = -1;
    }
}

void WebSession::frame(double nowMs) {
    if (hidden_) return;
    const double startedMs = emscripten_get_now();
    const bool resized = canvas_.syncSize();
    if (resized) applyCanvasSize();  // a turned phone or a resized window: the game goes on
    const std::vector<PageEvent> events = input_.take();
    for (const PageEvent& e : events) deliver(*engine_, e);
    // The services' callbacks come in here, on the page's one thread, before the step that
    // runs what they posted to the game.
    prefs_->retryWaitingWrites(startedMs);  // writes the browser refused, once it has room again
    ads_->pump(nowMs / 1000.0);
    remoteConfig_->pump(nowMs / 1000.0);
    analytics_->pump();
    const FrameNeeds needs{engine_->animating(kDisplayFrameSeconds), engine_->backdropStill(),
                           !events.empty() || resized || engine_->postsWaiting(), engine_->secondsUntilDue()};
    double dt = 0;
    if (!schedule_.beginFrame(nowMs / 1000.0, needs, dt)) {
        lastCallbackMs_ = -1;
        return;
    }
    engine_->step(float(dt));
    engine_->buildDrawList(drawList_);
    renderer_.setSceneScale(resolution_.scale());
    renderer_.draw(drawList_);
    const double workMs = emscripten_get_now() - startedMs;
    // A frame right after a drawn one took at least the time between the two (the GPU's part
    // shows there); after frames left out, only its own work says anything.
    const double frameMs = lastCallbackMs_ >= 0 ? std::max(workMs, nowMs - lastCallbackMs_) : workMs;
    resolution_.frameTook(forcedFrameMs_ >= 0 ? forcedFrameMs_ : frameMs);
    lastCallbackMs_ = nowMs;
    recordFrame(workMs, engine_->preciseTime(), renderer_.sceneWidth(), renderer_.sceneHeight());
    if (firstFrame_) {
        firstFrame_ = false;
        markFirstFrame();
        char line[64];
        std::snprintf(line, sizeof line, "first frame shown %.1f ms after navigation", emscripten_get_now());
        log().info(line);
        hints_->start();  // the worker's files are fetched once the game is on the screen
    }
}

}  // namespace bs::web
