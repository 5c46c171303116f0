// Keeps the loop near 60 frames a second when vsync does not: drivers may accept a swap interval
// and still return at once (virtual displays, some compositors), so the pacer watches how long
// frames really take and starts sleeping when they come too fast.
//
// Implements:
//  [x] a fixed cap when vsync was refused
//  [x] a one-second check of accepted vsync, then the cap if frames come twice too fast
//  [x] late frames start a new schedule instead of being made up with a burst
//  [x] frames the loop held back on purpose (an idle board) left out of the check
#pragma once

#include <vector>

namespace bs::desktop {

class FramePacer {
public:
    // `vsyncOn`: the driver accepted a swap interval of 1. `targetFps` <= 0 turns pacing off.
    FramePacer(bool vsyncOn, double targetFps);

    // Call right after each swap with a monotonic clock in seconds; returns how long to sleep.
    double afterSwap(double now);
    // The loop waited on purpose before this frame (an idle board draws 30 frames a second or
    // none): the time since the last swap says nothing about vsync, and is not judged.
    void frameWasHeld() { last_ = -1; }

    bool capping() const { return capping_; }

private:
    double frameTime_;
    bool capping_;
    bool judging_;
    double last_ = -1;
    double deadline_ = 0;
    std::vector<double> intervals_;
};

}  // namespace bs::desktop
