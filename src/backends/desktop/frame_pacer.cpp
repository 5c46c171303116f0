// The pacer's rule: trust vsync for a second of frames; if the median frame took well under the
// display's interval, vsync is not holding the loop, so sleep up to each frame's deadline instead.
#include "backends/desktop/frame_pacer.h"

#include <algorithm>

namespace bs::desktop {
namespace {
constexpr size_t kFramesToJudge = 60;
}

FramePacer::FramePacer(bool vsyncOn, double targetFps)
    : frameTime_(targetFps > 0 ? 1.0 / targetFps : 0), capping_(!vsyncOn && targetFps > 0),
      judging_(vsyncOn && targetFps > 0) {}

double FramePacer::afterSwap(double now) {
    if (last_ >= 0 && judging_) {
        intervals_.push_back(now - last_);
        if (intervals_.size() >= kFramesToJudge) {
            std::nth_element(intervals_.begin(), intervals_.begin() + long(intervals_.size() / 2), intervals_.end());
            // Faster than twice the target rate: no display could be syncing us that quickly.
            capping_ = intervals_[intervals_.size() / 2] < frameTime_ * 0.5;
            judging_ = false;
            intervals_.clear();
        }
    }
    last_ = now;
    if (!capping_) return 0;
    // A frame that ran late starts a new schedule rather than hurrying the next ones.
    deadline_ = std::max(deadline_ + frameTime_, now);
    return deadline_ - now;
}

}  // namespace bs::desktop
