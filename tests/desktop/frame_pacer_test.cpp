// Frame pacing: a steady 60 frames a second without vsync, hands off when vsync holds the loop,
// and a cap once vsync turns out to be ignored. Time is fed in, nothing waits.
#include <gtest/gtest.h>

#include "backends/desktop/frame_pacer.h"

namespace bs::desktop {
namespace {

constexpr double kFrame = 1.0 / 60.0;

// Runs `frames` frames that each take `work` seconds of drawing, sleeping as the pacer says;
// returns the time of the last swap.
double run(FramePacer& pacer, int frames, double work, double start = 0) {
    double now = start;
    for (int i = 0; i < frames; ++i) {
        now += work;
        now += pacer.afterSwap(now);
    }
    return now;
}

TEST(FramePacer, CapsAtTheTargetRateWithoutVsync) {
    FramePacer pacer(false, 60);
    EXPECT_TRUE(pacer.capping());
    const double start = run(pacer, 1, 0.002);
    const double end = run(pacer, 120, 0.002, start);
    EXPECT_NEAR(end - start, 120 * kFrame, 1e-6);
}

TEST(FramePacer, SlowFramesAreNeitherDelayedNorMadeUpFor) {
    FramePacer pacer(false, 60);
    double now = run(pacer, 10, 0.001);
    now += 0.1;  // one long frame
    EXPECT_DOUBLE_EQ(pacer.afterSwap(now), 0);
    now += 0.001;
    EXPECT_NEAR(pacer.afterSwap(now), kFrame - 0.001, 1e-9) << "a fresh schedule, not a burst";
}

TEST(FramePacer, TrustsVsyncThatHoldsTheLoop) {
    FramePacer pacer(true, 60);
    double now = 0;
    for (int i = 0; i < 200; ++i) {
        now += kFrame;  // the swap blocked until the display's refresh
        EXPECT_DOUBLE_EQ(pacer.afterSwap(now), 0);
    }
    EXPECT_FALSE(pacer.capping());
}

TEST(FramePacer, CapsWhenVsyncIsIgnored) {
    FramePacer pacer(true, 60);
    const double judged = run(pacer, 61, 0.001);
    EXPECT_TRUE(pacer.capping());
    const double end = run(pacer, 60, 0.001, judged);
    EXPECT_NEAR(end - judged, 60 * kFrame, kFrame);
}

TEST(FramePacer, FramesHeldBackOnPurposeDoNotPassForVsync) {
    // An idle board at 30 frames a second while vsync is ignored: each swap returns at once, and
    // the loop then waits out the rest of 1/30 s itself before the next frame.
    FramePacer pacer(true, 60);
    double now = 0;
    for (int i = 0; i < 200; ++i) {
        now += 0.001;
        now += pacer.afterSwap(now);
        now += 1.0 / 30;
        pacer.frameWasHeld();
    }
    // Then a ball moves and every frame is drawn: the check still runs and finds vsync ignored.
    run(pacer, 61, 0.001, now);
    EXPECT_TRUE(pacer.capping());
}

TEST(FramePacer, NoTargetMeansNoWaiting) {
    FramePacer pacer(false, 0);
    EXPECT_FALSE(pacer.capping());
    EXPECT_NEAR(run(pacer, 100, 0.001), 0.1, 1e-9);
}

}  // namespace
}  // namespace bs::desktop
