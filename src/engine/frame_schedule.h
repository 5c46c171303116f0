// When a host runs the next frame (one engine step and one draw): every display frame while
// something moves, at most 30 a second while only the water backdrop and the UI shine do, and
// only for input or a due call while the backdrop stands still too. Game time keeps its meaning:
// a frame steps the real time since the previous one, the frames left out included, so timers,
// invocations and routines run on time at any rate.
//
// The desktop loop and the browser's animation-frame callback ask the same questions:
//   needs = {engine.animating(horizon), engine.backdropStill(), woken, engine.secondsUntilDue()}
//   if (schedule.beginFrame(now, needs, dt)) { step(dt); draw; }
//   (desktop) wait for events for schedule.secondsToWait(now, needs) before asking again.
#pragma once

#include <limits>

namespace bs {

struct FrameNeeds {
    bool animating = false;      // EngineHost::animating: more than the water and the shine move
    bool backdropStill = false;  // EngineHost::backdropStill: nothing moves on an idle board
    bool woken = false;          // input, a resize, callbacks posted by other threads
    // EngineHost::secondsUntilDue, in game time as of the last frame
    double secondsUntilDue = std::numeric_limits<double>::infinity();
};

class FrameSchedule {
public:
    static constexpr double kIdleFramesPerSecond = 30;
    // A long stall (a dragged window, a debugger, a busy phone) does not jump the game forward by
    // more than this; frames the schedule chose to leave out count in full.
    static constexpr double kMaxStallSeconds = 0.1;
    static constexpr double kFirstFrameSeconds = 1.0 / 60;

    // Whether a frame runs at `now` (host clock, seconds); when it does, `stepSeconds` is the game
    // time it steps and the frame counts as run.
    bool beginFrame(double now, const FrameNeeds& needs, double& stepSeconds);
    // Seconds from `now` until a frame is due if nothing wakes the host: 0 for now, infinity for
    // "only for an event".
    double secondsToWait(double now, const FrameNeeds& needs) const;
    // The next frame starts the clock afresh (the page was hidden: that time never reaches the game).
    void restart() { lastFrame_ = -1; }

private:
    double lastFrame_ = -1;    // < 0: no frame yet
    double lastSkipped_ = -1;  // the latest `now` a frame was left out since the last one ran
};

}  // namespace bs
