#include "engine/resolution_governor.h"

#include <algorithm>

namespace bs {

namespace {
constexpr size_t kLongestWaitFactor = 8;  // a step up is tried at least every 16 s of fast frames
// Slowness within this many judgements (two seconds at 60 Hz) of a step up blames the step up.
constexpr size_t kJudgementsToTrustAStepUp = 6;
}

void ResolutionGovernor::frameTook(double milliseconds) {
    if (fixed_) return;
    recent_.push_back(milliseconds);
    fastInARow_ = milliseconds <= kFastFrameMs ? fastInARow_ + 1 : 0;
    if (recent_.size() >= kFramesToJudge) {
        std::vector<double> sorted = recent_;
        std::nth_element(sorted.begin(), sorted.begin() + long(sorted.size() / 2), sorted.end());
        const bool slow = sorted[sorted.size() / 2] > kSlowFrameMs;
        recent_.clear();
        if (slow && step_ + 1 < kScales.size()) {
            ++step_;
            fastInARow_ = 0;
            // The step up just before this one was too much: wait longer before the next.
            if (judgementsSinceStepUp_ < kJudgementsToTrustAStepUp)
                fastNeeded_ = std::min(fastNeeded_ * 2, kFastFramesToStepUp * kLongestWaitFactor);
            judgementsSinceStepUp_ = kJudgementsToTrustAStepUp;
            return;
        }
        ++judgementsSinceStepUp_;
    }
    if (step_ > 0 && fastInARow_ >= fastNeeded_) {
        --step_;
        fastInARow_ = 0;
        recent_.clear();
        judgementsSinceStepUp_ = 0;
    }
}

}  // namespace bs
