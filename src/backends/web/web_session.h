// The game in the browser: the page's canvas and events into the engine, one engine step per
// animation frame, drawn with the shared GL renderer.
//
// Implements:
//  [x] canvas filling the viewport in every orientation, at its layout size times min(device pixel
//      ratio, 2) ("?resolution=device": every device pixel), resized with the page
//  [x] the UI inside the screen's safe-area insets, the 3D scene under them
//  [x] the 3D scene's resolution stepped down while frames take longer than 20 ms and back up
//      when they are fast again, the UI always at the full resolution ("?resolution=fixed": never)
//  [x] frames only as often as the picture changes: every animation frame while something moves,
//      at most 30 a second while only the water and the shine do, none with a still backdrop
//      until input or a due call
//  [x] WebGL 2 context; a clear message in the page when the browser has none
//  [x] touch and left mouse button as presses (a tap is a press), moves and releases; no scroll
//      or double-tap zoom
//  [x] keys by the game's key names
//  [x] the animation-frame loop: one engine step and one draw per drawn frame, long stalls capped
//  [x] game time paused while the page is hidden
//  [x] preference store in local storage, each write saved at once, damaged entries kept aside
//  [x] writes the browser refuses (storage full) kept and retried, the reason told to the game
//  [x] one tab plays: another offers to take the game over (web/one_tab.js), and the tab it
//      leaves stops and stores nothing more
//  [x] navigator.vibrate as the vibrator
//  [x] the level records and the font built into the program
//  [x] the theme buttons' pictures, rendered from the theme meshes when the themes screen first shows them
//  [x] remote configuration through the browser's fetch, answers collected by the frame loop
//  [x] the store link through window.open (the address as data; script schemes refused)
//  [x] the built-in ad network, its timers run from the frame loop (the page has no threads)
//  [x] analytics events kept in local storage as ClickHouse rows, a bounded queue, uploaded through
//      fetch to the ClickHouse that the site's services.json names, each row counted once
//  [x] a read-only probe of the screen and the board for the browser tests (window.ballsortProbe)
//  [ ] vibration strength (a page can only set durations)
//  [ ] analytics upload: events stay in the page's storage
//  [ ] a lost WebGL context restored (the canvas stays blank until the page is reloaded)
//
// Initialise once, then frame() from each animation frame; the page owns the session until it closes.
#pragma once

#include <memory>

#include "backends/gl/gl_renderer.h"
#include "backends/web/browser_ad_network.h"
#include "backends/web/browser_analytics.h"
#include "backends/web/browser_remote_config.h"
#include "backends/web/local_storage_prefs.h"
#include "backends/web/web_canvas.h"
#include "backends/web/web_input.h"
#include "backends/web/web_probe.h"
#include "backends/web/worker_move_hints.h"
#include "engine/engine_host.h"
#include "engine/frame_schedule.h"
#include "engine/resolution_governor.h"
#include "platform/draw_list.h"

namespace bs::web {

class WebSession {
public:
    WebSession();
    ~WebSession();

    // Canvas, renderer, store, engine and game; false (with the reason in the page) when one cannot start.
    bool initialise();
    // One animation frame at `nowMs` (the browser's frame time stamp): the game steps and draws
    // when the schedule wants a frame; otherwise the canvas keeps showing the last one.
    void frame(double nowMs);
    // The page was hidden or shown again.
    void setHidden(bool hidden);

    // For the browser tests (window.ballsortTestHooks): every frame counts as `ms` long (< 0:
    // as long as it took), and the backdrop stands still as reduced effects will make it.
    void forceFrameMsForTests(double ms) { forcedFrameMs_ = ms; }
    void setBackdropStill(bool still) { engine_->setBackdropStill(still); }

private:
    void provideServices();
    // The canvas's drawing-buffer size and safe-area insets to the engine.
    void applyCanvasSize();

    WebCanvas canvas_;
    WebInput input_;
    gl::GlRenderer renderer_;
    std::unique_ptr<LocalStoragePrefs> prefs_;  // outlives the engine: it is written until the end
    std::unique_ptr<EngineHost> engine_;
    std::shared_ptr<BrowserAdNetwork> ads_;
    std::shared_ptr<BrowserRemoteConfig> remoteConfig_;
    std::shared_ptr<BrowserAnalytics> analytics_;
    std::shared_ptr<WorkerMoveHints> hints_;
    std::unique_ptr<WebProbe> probe_;
    DrawList drawList_;
    FrameSchedule schedule_;
    ResolutionGovernor resolution_;
    double lastCallbackMs_ = -1;  // the previous animation frame's time stamp, when it drew
    double forcedFrameMs_ = -1;
    bool hidden_ = false;
    bool firstFrame_ = true;
};

}  // namespace bs::web
