/*
 * Checks the easing curves as plain arithmetic, then the tween runner on a headless engine stepped
 * frame by frame. The fixture tests start tweens on one scene object, advance the host, and
 * compare the values given to progress or the notes left by callbacks. Frame numbers carry the
 * timing: SetUp uses up frame 1, so a 0.05 s tween started right after it, three frames at 60 per
 * second, completes on frame 4.
 */
#include <gtest/gtest.h>

#include "backends/headless/headless_host.h"
#include "platform/engine.h"

namespace bs {
namespace {

// The in-out curve joins two halves at 0.5: 2 * 0.25^2 = 0.125 at a quarter, and 1 - 2 * 0.25^2 =
// 0.875 at three quarters.
TEST(Easing, ValuesAtProgressPoints) {
    struct Case {
        Easing easing;
        float p, expected;
    } cases[] = {
        {Easing::Linear, 0.3f, 0.3f},       {Easing::CubicIn, 0.5f, 0.125f},  {Easing::CubicIn, 1, 1},
        {Easing::CubicOut, 0.5f, 0.875f},   {Easing::CubicOut, 0, 0},         {Easing::QuadInOut, 0.25f, 0.125f},
        {Easing::QuadInOut, 0.5f, 0.5f},    {Easing::QuadInOut, 0.75f, 0.875f}, {Easing::QuadInOut, 1, 1},
    };
    for (const Case& c : cases) EXPECT_NEAR(ease(c.easing, c.p), c.expected, 1e-6) << int(c.easing) << " at " << c.p;
}

struct TweenFixture : ::testing::Test {
    HeadlessHost host;
    // Bound to host's engine, so it must stay declared after host.
    EngineHost& engine = host.engine();
    SceneObject* obj = nullptr;
    std::vector<std::string> events;
    void SetUp() override {
        // Set before launch, because running this builder is what fills obj; the tests dereference
        // it without a check.
        engine.setSceneBuilder(0, [this](Scene& s) { obj = &s.createObject("ball"); });
        engine.launch();
        host.frames(1);
    }
    // Copies the label into the callback and adds the frame it ran on, so one string shows both
    // order and timing.
    TweenCallback note(const std::string& what) {
        return [this, what](const Tween&) { events.push_back(what + "@" + std::to_string(engine.frame())); };
    }
};

TEST_F(TweenFixture, ValueFollowsTheEasedStraightLine) {
    std::vector<Vec3> seen;
    engine.tweens()
        .on(*obj, "MoveBall")
        .to({0, 0, 0}, {0, 6, 0}, 0.1f, Easing::CubicIn)
        .progress([&](const Tween& t) { seen.push_back(t.value()); })
        .start();
    host.frames(6);
    ASSERT_EQ(seen.size(), 6u);
    EXPECT_NEAR(seen[2].y, 6 * 0.125f, 1e-4);  // half way through: p^3
    EXPECT_EQ(seen.back(), (Vec3{0, 6, 0}));
}

TEST_F(TweenFixture, AChainLastsTheSumOfItsStepsAndRunsCompletionsInOrder) {
    // 0.05 + 0.1 + 0.03 = 0.18 s: ends on the 11th frame at 60 per second.
    engine.tweens()
        .on(*obj, "MoveBall")
        .to({}, {1, 0, 0}, 0.05f, Easing::CubicOut).complete(note("a"))
        .then({1, 0, 0}, {1, 1, 0}, 0.1f, Easing::QuadInOut).complete(note("b"))
        .then({1, 1, 0}, {1, 1, 1}, 0.03f, Easing::QuadInOut).complete(note("c"))
        .start();
    host.frames(12);
    EXPECT_EQ(events, (std::vector<std::string>{"a@4", "b@10", "c@12"}));
    EXPECT_EQ(engine.tweens().running(), 0u);
}

TEST_F(TweenFixture, StartingUnderAKeyStopsRunningTweensWithoutCompletionOrFollowUps) {
    Vec3 last;
    engine.tweens()
        .on(*obj, "MoveBall")
        .to({}, {10, 0, 0}, 0.5f).progress([&](const Tween& t) { last = t.value(); }).complete(note("first"))
        .then({}, {0, 10, 0}, 0.5f).complete(note("follow-up"))
        .start();
    engine.tweens().on(*obj, "other").to({}, {1, 1, 1}, 0.2f).complete(note("other")).start();
    host.frames(3);
    const Vec3 stoppedAt = last;
    // Starts on frame 4 and needs six frames, hence second@10. The tween under the other key keeps
    // its own clock: twelve frames from frame 1, hence other@13.
    engine.tweens().on(*obj, "MoveBall").to({}, {0, 0, 1}, 0.1f).complete(note("second")).start();
    host.advance(2);
    EXPECT_EQ(events, (std::vector<std::string>{"second@10", "other@13"}));
    EXPECT_EQ(last, stoppedAt);  // left where it stood
}

TEST_F(TweenFixture, ANewStartInACompletionCallbackEndsThatChain) {
    // The first step completes on frame 4; its callback reuses the key, which drops the queued
    // step, and the replacement ends three frames later.
    engine.tweens()
        .on(*obj, "MoveBall")
        .to({}, {1, 0, 0}, 0.05f)
        .complete([&](const Tween&) { engine.tweens().on(*obj, "MoveBall").to({}, {}, 0.05f).complete(note("replacement")).start(); })
        .then({}, {}, 0.05f).complete(note("never"))
        .start();
    host.advance(1);
    EXPECT_EQ(events, (std::vector<std::string>{"replacement@7"}));
}

TEST_F(TweenFixture, ATweenOnADestroyedObjectEndsSilently) {
    engine.tweens().on(*obj, "MoveBall").to({}, {1, 0, 0}, 0.1f).progress(note("p")).complete(note("done")).start();
    // Destroyed before the tween has had a frame, so not even progress may be noted.
    engine.scene().destroy(obj);
    host.advance(1);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(engine.tweens().running(), 0u);
}

}  // namespace
}  // namespace bs
