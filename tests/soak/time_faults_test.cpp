// Time faults a phone produces: a frame that takes 2 s (the app was paused, the system stalled) and a
// clock that does not move (several frames with the same time). The game's moves, completions and
// the level end must all still happen, once each and in order, and nothing may break meanwhile.
#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include "engine_test_support.h"
#include "game_test_support.h"
#include "platform/engine.h"
#include "platform/tween.h"

namespace bs {
namespace {

using test::GameRun;
using test::journal;

bool finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Fixture level 0: three tubes; 0->2, 1->0, 2->1 finishes it.
const std::vector<std::pair<size_t, size_t>> kSolution{{0, 2}, {1, 0}, {2, 1}};

TEST(TimeFaults, EveryMoveAndTheLevelEndSurviveTwoSecondFrames) {
    GameRun run;
    for (const auto& [from, to] : kSolution) {
        run.gm().Clicked(run.bucket(from));
        run.engine().step(2.0f);
        ASSERT_TRUE(run.gm().isPicked) << "the lift did not end within one long frame";
        ASSERT_TRUE(run.gm().isClickAvailable);
        run.gm().Clicked(run.bucket(to));
        run.engine().step(2.0f);
        ASSERT_FALSE(run.gm().isPicked) << "the drop did not end within one long frame";
        // A completed tube's bounce, started in the drop's callback, ends in the next long frame.
        run.engine().step(2.0f);
        ASSERT_TRUE(run.gm().isClickAvailable || run.gm().levelEnded());
    }
    EXPECT_EQ(run.colors(0), (std::vector<int32_t>(4, run.colors(0).front())));
    EXPECT_TRUE(run.gm().levelEnded());
    for (size_t i = 0; i < 3; ++i)
        for (const auto& ball : run.bucket(i).balls) EXPECT_TRUE(finite(ball->object().position()));
    // The level end was reported once, and its delayed step ran in a later long frame.
    int finishes = 0;
    for (const auto& e : run.analytics().take())
        if (e.name.rfind("level_finish_", 0) == 0) ++finishes;
    EXPECT_EQ(finishes, 1);
    // Each delayed step of the completion sequence is scheduled by the one before it, so each long
    // frame runs the next; a few of them see it through, once.
    const int32_t coinsBefore = run.store.read("user_coin", 0);
    for (int i = 0; i < 6 && run.engine().pendingInvocations() > 0; ++i) run.engine().step(2.0f);
    for (int i = 0; i < 3; ++i) run.engine().step(2.0f);  // the reward bar fills over frames
    EXPECT_EQ(run.engine().pendingInvocations(), 0u) << "a delayed step of the level end never ran";
    int shown = 0;
    for (const LogLine& l : log().lines()) shown += l.text == "EnableNextLevelButton triggered";
    EXPECT_EQ(shown, 1) << "the completion sequence did not reach its end exactly once";
    const auto& amounts = run.gm().coins;
    EXPECT_NE(std::find(amounts.begin(), amounts.end(), run.store.read("user_coin", 0) - coinsBefore), amounts.end())
        << "the level's coins were not credited once";
}

TEST(TimeFaults, AFrozenClockHoldsTheMoveAndRefusesTapsUntilTimeMovesAgain) {
    GameRun run;
    run.gm().Clicked(run.bucket(0));
    for (int i = 0; i < 200; ++i) run.engine().step(0.0f);
    EXPECT_FALSE(run.gm().isPicked) << "the lift ended without time passing";
    EXPECT_FALSE(run.gm().isClickAvailable);
    EXPECT_TRUE(finite(run.bucket(0).balls.back()->object().position()));
    run.gm().Clicked(run.bucket(1));  // refused: the lift is still under way
    for (int i = 0; i < 50; ++i) run.engine().step(0.0f);
    run.host->advance(0.2f);
    ASSERT_TRUE(run.gm().isPicked);
    EXPECT_EQ(run.bucket(1).balls.size(), 4u) << "a tap during the frozen clock was queued";
    // Time moves again: the rest of the level plays as usual.
    run.gm().Clicked(run.bucket(2));
    run.host->advance(0.25f);
    run.move(1, 0);
    run.host->advance(0.6f);  // tube 0 is complete and bounces
    run.move(2, 1);
    run.host->advance(1.5f);
    EXPECT_TRUE(run.gm().levelEnded());
}

// The engine's side: in one long frame every due one-shot call runs once, in due order, and a tween
// chain runs through every step with its callbacks in order.
TEST(TimeFaults, OneLongFrameRunsDueCallsAndWholeChainsInOrder) {
    HeadlessHost host;
    EngineHost& engine = host.engine();
    test::Recorder* a = nullptr;
    test::Recorder* b = nullptr;
    engine.setSceneBuilder(0, [&](Scene& s) {
        a = &s.createObject("a").addComponent<test::Recorder>("a");
        b = &s.createObject("b").addComponent<test::Recorder>("b");
    });
    engine.launch();
    host.frames(1);
    journal().clear();
    b->invoke("Ping", 0.9f);
    a->invoke("Ping", 0.3f);
    b->invoke("Ping", 1.5f);
    std::vector<std::string> steps;
    engine.tweens()
        .on(a->object(), "MoveBall")
        .to({0, 0, 0}, {1, 0, 0}, 0.1f)
        .complete([&](const Tween&) { steps.push_back("first"); })
        .then({1, 0, 0}, {2, 0, 0}, 0.5f)
        .complete([&](const Tween&) { steps.push_back("second"); })
        .then({2, 0, 0}, {3, 0, 0}, 0.9f)
        .complete([&](const Tween& t) { steps.push_back("third at " + std::to_string(int(t.value().x))); })
        .start();
    host.frames(1);  // the chain starts moving on the frame after its start
    engine.step(2.0f);
    EXPECT_EQ(journal(), (std::vector<std::string>{"a.Ping@3", "b.Ping@3", "b.Ping@3"}));
    EXPECT_EQ(steps, (std::vector<std::string>{"first", "second", "third at 3"}));
    EXPECT_EQ(engine.tweens().running(), 0u);
    EXPECT_EQ(engine.pendingInvocations(), 0u);
}

}  // namespace
}  // namespace bs
