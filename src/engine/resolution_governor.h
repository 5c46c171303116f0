// The 3D scene's share of the screen's resolution on a slow GPU: one step down (of five, from the
// full resolution to 40 % of it per side) when frames keep taking longer than 20 ms, one step back
// up when they have come at the display's rate for a while. A step up that proves too much is
// tried again only after twice as long, so the resolution settles instead of swinging.
//
// The host reports each drawn frame that directly followed the one before (frames the schedule
// left out would read as slow) with the time since that one, its own work included.
#pragma once

#include <array>
#include <cstddef>
#include <vector>

namespace bs {

class ResolutionGovernor {
public:
    static constexpr std::array<float, 5> kScales = {1.0f, 0.85f, 0.7f, 0.55f, 0.4f};
    static constexpr double kSlowFrameMs = 20;
    // A 60 Hz display's frames with their jitter: at this or faster, a frame was not slow.
    static constexpr double kFastFrameMs = 18;
    static constexpr size_t kFramesToJudge = 20;        // a third of a second at 60 Hz
    static constexpr size_t kFastFramesToStepUp = 120;  // two seconds at 60 Hz, doubled after a failed step up

    // `fixed`: always the full resolution ("?resolution=fixed").
    explicit ResolutionGovernor(bool fixed = false) : fixed_(fixed) {}

    void frameTook(double milliseconds);
    // The scene's pixels per screen pixel along each side.
    float scale() const { return kScales[step_]; }
    size_t step() const { return step_; }

private:
    bool fixed_;
    size_t step_ = 0;
    std::vector<double> recent_;  // the frames since the last judgement
    size_t fastInARow_ = 0;
    size_t fastNeeded_ = kFastFramesToStepUp;
    size_t judgementsSinceStepUp_ = 1000;  // judgements of kFramesToJudge frames since the last step up
};

}  // namespace bs
