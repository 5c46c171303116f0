// How often the picture needs drawing: the engine's idle query on the real game (an idle board,
// a tween, a lifted ball, a due invocation, a full-screen ad counting down, particles), and the
// frame schedule that hosts run by it (30 idle frames a second, none with a still backdrop, every
// display frame while something moves) with game time keeping its meaning at the lower rates.
#include <cmath>

#include "engine/frame_schedule.h"
#include "engine_test_support.h"
#include "game_test_support.h"
#include "services/app_constants.h"

namespace bs::test {
namespace {

constexpr double kDisplayFrame = 1.0 / 60;

// A board of two full buckets and a blank one, left alone until the start-up calls have run.
struct IdleBoard {
    IdleBoard() { run.host->advance(1.0f); }
    GameRun run{playedStore(0), kFixtureLevels, &records()};
    static const LevelContainers& records() {
        static const LevelContainers c = containersWith(makeLevel({{1, 1, 2, 2}, {2, 2, 1, 1}, {}}));
        return c;
    }
};

struct NeedsCase {
    const char* name;
    void (*arrange)(GameRun& run);
    bool animating;
};

class EngineIdleQuery : public ::testing::TestWithParam<NeedsCase> {};

TEST_P(EngineIdleQuery, SaysWhetherMoreThanTheWaterMoves) {
    IdleBoard board;
    GetParam().arrange(board.run);
    EXPECT_EQ(board.run.engine().animating(kDisplayFrame), GetParam().animating);
}

INSTANTIATE_TEST_SUITE_P(
    Table, EngineIdleQuery,
    ::testing::Values(
        NeedsCase{"idleBoard", [](GameRun&) {}, false},
        NeedsCase{"ballOnItsWayUp", [](GameRun& run) { run.tap(0); }, true},
        NeedsCase{"liftedBall",
                  [](GameRun& run) {
                      run.tap(0);
                      run.host->advance(0.3f);
                      ASSERT_EQ(run.engine().tweens().running(), 0u);
                  },
                  true},
        NeedsCase{"ballDropped", [](GameRun& run) { run.move(0, 2); }, false},
        NeedsCase{"invocationDueThisFrame",
                  [](GameRun& run) { run.engine().scheduleInvoke(run.gm(), "LevelRestart", 0.01f, -1); }, true},
        NeedsCase{"invocationDueLater",
                  [](GameRun& run) { run.engine().scheduleInvoke(run.gm(), "LevelRestart", 2.0f, -1); }, false},
        NeedsCase{"routineWakingNow",
                  [](GameRun& run) {
                      run.gm().startRoutine([](Engine&) -> Routine { co_await WaitSeconds{0.005f}; }(run.engine()));
                  },
                  true},
        NeedsCase{"interstitialCountingDown",
                  [](GameRun& run) {
                      run.host->ads().setFill(true);
                      run.reloadAt(4);
                      run.host->advance(0.5f);
                      AppConstants::ads_min_level = 2;
                      AppConstants::ads_intersitial_type = "admob";
                      run.gm().ShowInterstitialAd();
                      ASSERT_EQ(run.host->ads().screen().fullScreen, AdScreen::FullScreen::Interstitial);
                  },
                  true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(EngineIdleQuery, DueTimeCountsGameTimeAndStopsWhileItIsPaused) {
    IdleBoard board;
    EngineHost& engine = board.run.engine();
    engine.scheduleInvoke(board.run.gm(), "LevelRestart", 2.0f, -1);
    EXPECT_NEAR(engine.secondsUntilDue(), 2.0, 1e-6);
    EXPECT_TRUE(engine.animating(2.5));
    engine.setGameTimePaused(true);
    EXPECT_TRUE(std::isinf(engine.secondsUntilDue()));
}

// --- the schedule ---

constexpr double kNever = std::numeric_limits<double>::infinity();

struct ScheduleCase {
    const char* name;
    double displayHz;
    FrameNeeds needs;
    int framesInTwoSeconds;  // the first frame at t = 0 included
};

class FrameScheduleRates : public ::testing::TestWithParam<ScheduleCase> {};

TEST_P(FrameScheduleRates, RunsAsManyFramesAsThePictureNeeds) {
    const ScheduleCase& c = GetParam();
    FrameSchedule schedule;
    int frames = 0;
    double lastFrame = 0, stepped = 0;
    for (int i = 0; double(i) / c.displayHz <= 2.0 + 1e-9; ++i) {
        const double now = double(i) / c.displayHz;
        FrameNeeds needs = c.needs;  // its due time is a moment of the run, once
        needs.secondsUntilDue = lastFrame < c.needs.secondsUntilDue ? c.needs.secondsUntilDue - lastFrame : kNever;
        double dt = 0;
        if (!schedule.beginFrame(now, needs, dt)) continue;
        ++frames;
        if (frames > 1) stepped += dt;
        lastFrame = now;
    }
    EXPECT_EQ(frames, c.framesInTwoSeconds);
    EXPECT_NEAR(stepped, lastFrame, 1e-9) << "every frame steps the whole time since the one before";
}

INSTANTIATE_TEST_SUITE_P(
    Table, FrameScheduleRates,
    ::testing::Values(ScheduleCase{"idleAt60Hz", 60, {false, false, false, kNever}, 61},
                      ScheduleCase{"idleAt120Hz", 120, {false, false, false, kNever}, 61},
                      ScheduleCase{"idleAt144Hz", 144, {false, false, false, kNever}, 58},
                      ScheduleCase{"idleAt50Hz", 50, {false, false, false, kNever}, 51},
                      ScheduleCase{"animatingAt60Hz", 60, {true, false, false, kNever}, 121},
                      ScheduleCase{"wokenAt60Hz", 60, {false, true, true, kNever}, 121},
                      ScheduleCase{"stillBackdrop", 60, {false, true, false, kNever}, 1},
                      ScheduleCase{"stillWithACallDueAtHalfASecond", 60, {false, true, false, 0.5}, 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FrameSchedule, CapsAStallButNotTheFramesItLeftOut) {
    FrameSchedule schedule;
    double dt = 0;
    ASSERT_TRUE(schedule.beginFrame(0, {true, false, false, kNever}, dt));
    EXPECT_DOUBLE_EQ(dt, FrameSchedule::kFirstFrameSeconds);
    ASSERT_TRUE(schedule.beginFrame(2.0, {true, false, false, kNever}, dt));  // a debugger held the loop
    EXPECT_DOUBLE_EQ(dt, FrameSchedule::kMaxStallSeconds);
    const FrameNeeds still{false, true, false, kNever};
    for (double t = 2.0; t < 7.0; t += kDisplayFrame) EXPECT_FALSE(schedule.beginFrame(t, still, dt));
    EXPECT_DOUBLE_EQ(schedule.secondsToWait(7.0, still), kNever);
    ASSERT_TRUE(schedule.beginFrame(7.0, {false, true, true, kNever}, dt));  // a tap after five still seconds
    EXPECT_NEAR(dt, 5.0, 1e-9);
}

// A component whose repeated call notes the game time it ran at.
class TimedCalls : public Component {
public:
    TimedCalls() {
        defineOperation("Tick", [this] { at.push_back(engine().preciseTime()); });
    }
    std::vector<double> at;
};

struct ScheduledRun {
    // Drives the idle board from a 60 Hz display for `seconds` through the schedule, as the hosts
    // do; a call repeats every 0.25 s from 0.25 s on. Returns the frames run.
    int run(bool stillBackdrop, double seconds) {
        EngineHost& engine = board.run.engine();
        engine.setBackdropStill(stillBackdrop);
        calls = &board.run.gm().object().addComponent<TimedCalls>();
        board.run.host->frames(1);
        startedAt = engine.preciseTime();
        calls->invokeRepeating("Tick", 0.25f, 0.25f);
        FrameSchedule schedule;
        int frames = 0;
        for (int i = 0; double(i) * kDisplayFrame <= seconds + 1e-9; ++i) {
            const FrameNeeds needs{engine.animating(kDisplayFrame), engine.backdropStill(), false,
                                   engine.secondsUntilDue()};
            double dt = 0;
            if (!schedule.beginFrame(double(i) * kDisplayFrame, needs, dt)) continue;
            engine.step(float(dt));
            ++frames;
        }
        return frames;
    }
    IdleBoard board;
    TimedCalls* calls = nullptr;
    double startedAt = 0;
};

TEST(FrameSchedule, GameTimeKeepsItsMeaningAtThirtyFramesAndAtNone) {
    for (const bool still : {false, true}) {
        SCOPED_TRACE(still ? "still backdrop" : "water moving");
        ScheduledRun r;
        const int frames = r.run(still, 3.0);
        const EngineHost& engine = r.board.run.engine();
        EXPECT_NEAR(engine.preciseTime() - r.startedAt, 3.0, 0.02);
        ASSERT_EQ(r.calls->at.size(), 12u);
        for (size_t k = 0; k < r.calls->at.size(); ++k)
            EXPECT_NEAR(r.calls->at[k] - r.startedAt, 0.25 * double(k + 1), kDisplayFrame + 1e-3) << "call " << k;
        if (still) {
            EXPECT_LE(frames, 13) << "only the due calls wake a still board";
        } else {
            // 30 a second, and a frame of its own for a call due between two of them.
            EXPECT_GE(frames, 90);
            EXPECT_LE(frames, 90 + 12);
        }
    }
}

}  // namespace
}  // namespace bs::test
