// The monkey's invariant checker finds each kind of break it is there for, on a real game board
// broken on purpose, and finds nothing on a board in play.
#include <functional>

#include <gtest/gtest.h>

#include "game_test_support.h"
#include "monkey_invariants.h"

namespace bs {
namespace {

using test::GameRun;

// One way to damage a board and the text the checker must then report. The name becomes part of
// the test's name, so it has to be unique and made of letters, digits or underscores.
struct BreakCase {
    const char* name;
    std::function<void(GameRun&)> breakIt;
    const char* expected;  // a piece of the report
};

class InvariantBreaks : public ::testing::TestWithParam<BreakCase> {};

TEST_P(InvariantBreaks, AreReported) {
    GameRun run;
    sim::InvariantChecker checker;
    // An empty report means a sound board. Without this baseline, a fault present from the start
    // could pass for the one made on purpose.
    ASSERT_EQ(checker.check(run.engine(), run.store), "");
    GetParam().breakIt(run);
    std::string report = checker.check(run.engine(), run.store);
    // The first check comes straight after the break, before a frame can change the damaged state;
    // a frame runs only if that check found nothing.
    if (report.empty()) {  // some breaks show only on the frame after
        run.host->frames(1);
        report = checker.check(run.engine(), run.store);
    }
    // A piece is enough, so the report may name other consequences of the same break too.
    EXPECT_NE(report.find(GetParam().expected), std::string::npos) << report;
}

INSTANTIATE_TEST_SUITE_P(
    Monkey, InvariantBreaks,
    ::testing::Values(
        BreakCase{"BallInTwoLists", [](GameRun& r) { r.bucket(2).balls.push_back(r.bucket(0).balls.back()); },
                  "is in 2 places"},
        BreakCase{"BallInNoList", [](GameRun& r) { r.bucket(0).balls.pop_back(); }, "is in 0 places"},
        BreakCase{"FiveBalls",
                  [](GameRun& r) {
                      // The ball is moved, not copied: it stays in exactly one list, so the wrong
                      // count in bucket 0 is the fault, not a ball in two places.
                      r.bucket(0).balls.push_back(r.bucket(1).balls.back());
                      r.bucket(1).balls.pop_back();
                  },
                  "holds 5 balls"},
        BreakCase{"DestroyedBallStillListed",
                  [](GameRun& r) {
                      // The bucket's list is left alone, so its entry outlives the ball it names.
                      r.engine().scene().destroy(&r.bucket(0).balls.back()->object());
                      r.host->frames(1);
                  },
                  "names a destroyed ball"},
        BreakCase{"HeldBallGone",
                  [](GameRun& r) {
                      // The two fields now contradict each other: a ball counts as picked, but
                      // none is referenced.
                      r.gm().isPicked = true;
                      r.gm().ball = nullptr;
                  },
                  "the reference to it is empty"},
        BreakCase{"TapsNeverAcceptedAgain",
                  [](GameRun& r) {
                      r.gm().isClickAvailable = false;
                      r.host->frames(1);
                  },
                  "taps stay refused"},
        BreakCase{"NegativeCoins", [](GameRun& r) { r.gm().user_coin = -1; }, "coin balance is -1"},
        BreakCase{"StoredCoinsNegative", [](GameRun& r) { r.store.write("user_coin", -20); }, "coin balance is -20"},
        BreakCase{"StoredFlagNotZeroOrOne", [](GameRun& r) { r.store.write("vibration", 2); }, "vibration = 2"},
        BreakCase{"StoredThemeOutOfRange", [](GameRun& r) { r.store.write("ball_theme", 12); }, "ball_theme = 12"},
        BreakCase{"StoredLevelNegative", [](GameRun& r) { r.store.write("level", -1); }, "level = -1"}),
    [](const auto& info) { return std::string(info.param.name); });

// Guards against false alarms: one checker follows a whole move from bucket 0 to bucket 2.
TEST(Monkey, AMoveInFlightBreaksNothing) {
    GameRun run;
    sim::InvariantChecker checker;
    run.tap(0);
    for (int i = 0; i < 8; ++i) {
        // Checking before the frame runs means that pass 0 sees the board right after the tap.
        ASSERT_EQ(checker.check(run.engine(), run.store), "") << "during the lift, frame " << i;
        run.host->frames(1);
    }
    run.tap(2);
    for (int i = 0; i < 40; ++i) {
        ASSERT_EQ(checker.check(run.engine(), run.store), "") << "during the drop, frame " << i;
        run.host->frames(1);
    }
}

}  // namespace
}  // namespace bs
