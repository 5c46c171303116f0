/*
 * Checks delayed calls and step routines against exact frame numbers. The fixture plays one frame
 * before each test, so a call made with a delay of n/60 s at that point falls due in frame 1 + n.
 * Recorder writes the frame number into its journal line, and Stepper keeps its own list of
 * frames.
 */
#include <gtest/gtest.h>

#include "engine_test_support.h"
#include "platform/engine.h"
#include "platform/log.h"

namespace bs {
namespace {

using test::journal;
using test::Recorder;

struct InvokeFixture : ::testing::Test {
    HeadlessHost host;  // 60 frames per second
    EngineHost& engine = host.engine();
    // Set by the scene builder, which launch() runs, and not to be used once the object is
    // destroyed.
    Recorder* rec = nullptr;
    void SetUp() override {
        engine.setSceneBuilder(0, [this](Scene& s) { rec = &s.createObject("r").addComponent<Recorder>("r"); });
        engine.launch();
        host.frames(1);  // frame 1, t = 1/60
        journal().clear();
    }
};

TEST_F(InvokeFixture, DelayedCallRunsOnTheFrameItBecomesDue) {
    rec->invoke("Ping", 0.65f);  // due at 1/60 + 0.65 = 40/60
    // 0.65 s is 39 frames, so 38 more end at frame 39, one short of the call.
    host.frames(38);
    EXPECT_TRUE(journal().empty());
    host.frames(1);
    EXPECT_EQ(journal(), (std::vector<std::string>{"r.Ping@40"}));
}

TEST_F(InvokeFixture, RepeatedCallFirstAfterTheDelayThenEveryInterval) {
    rec->invokeRepeating("Ping", 0.5f, 0.25f);
    host.advance(1.0f);
    // 0.5 s is 30 frames and 0.25 s is 15: 1 + 30 = 31, then 46, then 61, the last frame played.
    EXPECT_EQ(journal(), (std::vector<std::string>{"r.Ping@31", "r.Ping@46", "r.Ping@61"}));
    EXPECT_TRUE(rec->isInvoking("Ping"));
    rec->cancelInvoke("Ping");
    host.advance(1.0f);
    EXPECT_EQ(journal().size(), 3u);
    EXPECT_FALSE(rec->isInvoking("Ping"));
}

TEST_F(InvokeFixture, CancelAllAndDestroyedTargetsDropTheirCalls) {
    rec->invoke("Ping", 0.1f);
    rec->invokeRepeating("Ping", 0.1f, 0.1f);
    rec->cancelInvoke();
    host.advance(0.5f);
    EXPECT_TRUE(journal().empty());
    rec->invoke("Ping", 0.1f);
    engine.scene().destroy(&rec->object());
    host.advance(0.5f);
    EXPECT_EQ(engine.pendingInvocations(), 0u);
}

TEST_F(InvokeFixture, AnUnknownOperationLogsOneError) {
    // Discards what was logged earlier, so that the count below covers this call alone.
    log().take();
    rec->invoke("Nope", 0);
    host.frames(1);
    const auto lines = log().take();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].level, LogLevel::Error);
}

struct Stepper : Component {
    std::vector<uint64_t> frames;
    // A suspended routine reaches frames through this Stepper's pointer, so it must not resume
    // after the component is gone.
    Routine run() {
        for (int i = 0; i < 3; ++i) {
            frames.push_back(object().scene().engine().frame());
            co_await WaitSeconds{0.05f};
        }
    }
};

TEST_F(InvokeFixture, StepRoutinesWaitAndEndWithTheirObject) {
    Stepper& s = engine.scene().createObject("s").addComponent<Stepper>();
    s.startRoutine(s.run());
    EXPECT_EQ(s.frames, (std::vector<uint64_t>{1}));  // the first step runs at once
    host.advance(0.2f);
    // Each wait is 3 frames. The third ends at frame 10, within the 12 frames played, so the
    // routine has finished too.
    EXPECT_EQ(s.frames, (std::vector<uint64_t>{1, 4, 7}));
    EXPECT_EQ(engine.runningRoutines(), 0u);

    Stepper& t = engine.scene().createObject("t").addComponent<Stepper>();
    t.startRoutine(t.run());
    engine.scene().destroy(&t.object());
    host.advance(0.2f);
    EXPECT_EQ(engine.runningRoutines(), 0u);
}

}  // namespace
}  // namespace bs
