#include "engine/frame_schedule.h"

#include <algorithm>

namespace bs {

namespace {
// Display frames come a little early or late: an idle frame 4 ms before its 1/30 s still counts
// as due, so a 60 Hz display draws every other frame and never one in three.
constexpr double kSlack = 0.004;
constexpr double kIdleInterval = 1.0 / FrameSchedule::kIdleFramesPerSecond;
}  // namespace

bool FrameSchedule::beginFrame(double now, const FrameNeeds& needs, double& stepSeconds) {
    if (lastFrame_ < 0) {
        stepSeconds = kFirstFrameSeconds;
        lastFrame_ = now;
        lastSkipped_ = -1;
        return true;
    }
    if (secondsToWait(now, needs) > kSlack) {
        lastSkipped_ = now;
        return false;
    }
    const double elapsed = std::max(0.0, now - lastFrame_);
    const double leftOut = lastSkipped_ > lastFrame_ ? lastSkipped_ - lastFrame_ : 0;
    stepSeconds = std::min(elapsed, leftOut + kMaxStallSeconds);
    lastFrame_ = now;
    lastSkipped_ = -1;
    return true;
}

double FrameSchedule::secondsToWait(double now, const FrameNeeds& needs) const {
    if (lastFrame_ < 0 || needs.animating || needs.woken) return 0;
    // Due times are in game time as of the last frame; the next frame steps everything since.
    const double untilDue = std::max(0.0, needs.secondsUntilDue - (now - lastFrame_));
    if (needs.backdropStill) return untilDue;
    return std::min(untilDue, std::max(0.0, lastFrame_ + kIdleInterval - now));
}

}  // namespace bs
