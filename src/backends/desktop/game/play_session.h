// The interactive game: the window's events into the engine, a frame of game time per display frame
// while something moves, at most 30 a second while only the water and the shine do, and none while
// the backdrop stands still too (the loop then sleeps until an event or the next due call).
// Initialise / frame / shut down, so that whatever drives the frames (this loop, or a browser's
// animation-frame callback for the web build's own session) calls one function per frame.
#pragma once

#include <chrono>
#include <memory>

#include "backends/desktop/desktop_window.h"
#include "backends/desktop/game/game_options.h"
#include "backends/gl/gl_renderer.h"
#include "backends/native/desktop_prefs.h"
#include "engine/engine_host.h"
#include "engine/frame_schedule.h"
#include "platform/draw_list.h"

namespace bs::desktop {

class PlaySession {
public:
    PlaySession();
    ~PlaySession();

    // Store, window, renderer, engine and game; false (with the reason logged) when one cannot start.
    bool initialise(const GameOptions& options, int argc, const char* const argv[]);
    // Waits while the picture needs no frame, then events, one step of game time, the draw list
    // drawn and shown. False once the player quits.
    bool frame();

private:
    using Clock = std::chrono::steady_clock;

    double secondsSinceLaunch() const;
    FrameNeeds needs(bool woken) const;

    // --quit-after: the frames drawn are counted and logged at the end.
    bool timeIsUp();

    Clock::time_point launchedAt_ = Clock::now();
    FrameSchedule schedule_;
    double quitAt_ = 0;  // seconds since launch; 0: play until the player quits
    double playingSince_ = 0;
    long framesDrawn_ = 0;
    DesktopPreferences prefs_;  // outlives the engine: it is written until the end
    DesktopWindow window_;
    gl::GlRenderer renderer_;
    std::unique_ptr<EngineHost> engine_;
    DrawList drawList_;
    bool firstFrame_ = true;
};

// Initialise, frames until the player quits, shut down. Returns the process exit status.
int runPlaySession(const GameOptions& options, int argc, const char* const argv[]);

}  // namespace bs::desktop
