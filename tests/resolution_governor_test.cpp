// The scene's resolution on a slow GPU: down a step per run of slow frames, back up after a while
// of fast ones, a step up that proves too much tried again only after twice as long, and never a
// step with the resolution fixed.
#include <gtest/gtest.h>

#include "engine/resolution_governor.h"

namespace bs {
namespace {

using G = ResolutionGovernor;

void frames(G& g, size_t n, double ms) {
    for (size_t i = 0; i < n; ++i) g.frameTook(ms);
}

struct StepCase {
    const char* name;
    double frameMs;
    size_t frames;
    size_t startStep;  // reached first by slow frames
    size_t step;
};

class ResolutionSteps : public ::testing::TestWithParam<StepCase> {};

TEST_P(ResolutionSteps, FollowTheFrameTimes) {
    const StepCase& c = GetParam();
    G g;
    frames(g, c.startStep * G::kFramesToJudge, 40);
    ASSERT_EQ(g.step(), c.startStep);
    frames(g, c.frames, c.frameMs);
    EXPECT_EQ(g.step(), c.step);
    EXPECT_FLOAT_EQ(g.scale(), G::kScales[c.step]);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ResolutionSteps,
    ::testing::Values(StepCase{"fastFramesStayFull", 16.7, 600, 0, 0},
                      StepCase{"justUnderTheLimitStaysFull", 19.5, 600, 0, 0},
                      StepCase{"oneRunOfSlowFramesOneStep", 25, G::kFramesToJudge, 0, 1},
                      StepCase{"slowFramesDownToTheLowestAndNoFurther", 50, 40 * G::kFramesToJudge, 0, 4},
                      StepCase{"fastFramesOneStepUpAfterTwoSeconds", 16.7, G::kFastFramesToStepUp, 2, 1},
                      StepCase{"notYetAfterLessThanTwoSeconds", 16.7, G::kFastFramesToStepUp - 1, 2, 2},
                      StepCase{"fastFramesAllTheWayBack", 16.7, 4 * G::kFastFramesToStepUp, 4, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ResolutionSteps, ASlowFrameHereAndThereMovesNothing) {
    G g;
    for (int i = 0; i < 600; ++i) g.frameTook(i % 5 == 0 ? 45 : 16.7);
    EXPECT_EQ(g.step(), 0u);
}

TEST(ResolutionSteps, AStepUpThatProvesTooMuchIsTriedAgainOnlyAfterTwiceAsLong) {
    G g;
    frames(g, G::kFramesToJudge, 40);
    ASSERT_EQ(g.step(), 1u);
    frames(g, G::kFastFramesToStepUp, 16.7);
    ASSERT_EQ(g.step(), 0u);
    frames(g, G::kFramesToJudge, 25);  // full resolution is too slow after all
    ASSERT_EQ(g.step(), 1u);
    frames(g, G::kFastFramesToStepUp, 16.7);
    EXPECT_EQ(g.step(), 1u);
    frames(g, G::kFastFramesToStepUp, 16.7);
    EXPECT_EQ(g.step(), 0u);
}

TEST(ResolutionSteps, FixedStaysAtTheFullResolution) {
    G g(true);
    frames(g, 40 * G::kFramesToJudge, 50);
    EXPECT_EQ(g.step(), 0u);
    EXPECT_FLOAT_EQ(g.scale(), 1.0f);
}

}  // namespace
}  // namespace bs
