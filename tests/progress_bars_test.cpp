// The reward bar's fill and pulses, the clock's text, and the two sliders' step routines.
#include "presentation/haptics.h"
#include "progress/bar_sliders.h"
#include "progress/time_counter.h"
#include "progress_test_support.h"

namespace bs::test {
namespace {

// A bar on its own object in a running game scene.
struct Bar {
    // The image is linked before the first frame because the bar's start writes the saved total
    // into it. The test's own fill must come after that frame or it would be overwritten, and
    // pulses from the start are dropped last.
    explicit Bar(GameRun& run, float fill) : run(run) {
        SceneObject& o = run.engine().scene().createObject("TestBar");
        image = &o.addComponent<Image>();
        bar = &o.addComponent<PercentAnimation>();
        bar->supriseBox = image;
        run.host->frames(1);  // starts: the fill comes from the saved total
        image->fillAmount = fill;
        run.host->takeHaptics();
    }
    // The run must outlive this helper. The image and the bar belong to the scene object, so the
    // pointers do not survive a scene reload.
    GameRun& run;
    Image* image;
    PercentAnimation* bar;
};

TEST(RewardBar, ClimbsWithOnePulsePerFrameThenCallsBackOnce) {
    struct Case {
        float from, target;
        int frames;  // frames that grow the fill
    };
    for (const Case c : {Case{0, 0.18f, 22}, Case{0.34f, 0.51f, 21}, Case{0.75f, 1.0f, 30}, Case{0.4f, 0.4f, 0},
                         Case{0.6f, 0.4f, 0}}) {
        SCOPED_TRACE(std::to_string(c.from) + " to " + std::to_string(c.target));
        GameRun run(installedStore(0));
        Bar b(run, c.from);
        int calls = 0, grew = 0;
        b.bar->targetAmount = c.target;
        b.bar->StartAnimation([&] { ++calls; });
        // The limit of 120 frames keeps a callback that never comes from hanging the test; the
        // count of calls then fails instead.
        for (int i = 0; i < 120 && calls == 0; ++i) {
            const float before = b.image->fillAmount;
            run.host->frames(1);
            if (b.image->fillAmount > before) ++grew;
        }
        EXPECT_EQ(calls, 1);
        EXPECT_GE(grew, c.frames);
        EXPECT_LE(grew, c.frames == 0 ? 0 : c.frames + 1) << "float steps may need one frame more";
        EXPECT_EQ(countLight(run.host->takeHaptics()), size_t(grew));
        // In the case with the target below the start, the fill stays at 0.6 and still passes. The
        // small margin absorbs float error.
        EXPECT_GE(b.image->fillAmount, std::min(c.target, 1.0f) - 1e-6f);
        EXPECT_LE(b.image->fillAmount, 1.0f);
        if (c.target == 1.0f) {
            EXPECT_EQ(b.image->fillAmount, 1.0f);
        }
        EXPECT_FALSE(b.bar->startAnimation);
        run.host->frames(3);
        EXPECT_EQ(calls, 1) << "once";
    }
}

TEST(RewardBar, PulsesObeyTheVibrationSwitch) {
    GameRun run(installedStore(0));
    Bar b(run, 0);
    Haptics::hapticsOn = false;
    b.bar->targetAmount = 0.1f;
    b.bar->StartAnimation([] {});
    run.host->frames(30);
    EXPECT_TRUE(run.host->takeHaptics().empty());
    EXPECT_GE(b.image->fillAmount, 0.1f);
    // The switch is static and would stay off for later tests. The expectations above do not leave
    // the test when they fail, so this line is still reached.
    Haptics::hapticsOn = true;
}

TEST(RewardBar, EmptyCallbackEndsQuietly) {
    GameRun run(installedStore(0));
    Bar b(run, 0.2f);
    // The climb of 0.05 needs about 6 frames, well within the 20 given, so the end is reached with
    // no callback to call.
    b.bar->SetTargetAmount(0.25f);
    b.bar->StartAnimation(nullptr);
    run.host->frames(20);
    EXPECT_FALSE(b.bar->startAnimation);
    EXPECT_GE(b.image->fillAmount, 0.25f);
    EXPECT_TRUE(run.errors().empty());
}

// Seconds are cut, not rounded: 59.9 gives 59. Minutes are not split into hours, so 6000 s reads
// 100:00. A part below 10 gets a 0 in front, sign included, which is how -1 becomes 0-1.
TEST(Clock, Text) {
    struct Case {
        float seconds;
        const char* text;
    };
    for (const Case c : {Case{0, "00:00"}, Case{59.9f, "00:59"}, Case{60, "01:00"}, Case{75.4f, "01:15"},
                         Case{600, "10:00"}, Case{6000, "100:00"}, Case{-1, "0-1:0-1"}}) {
        EXPECT_EQ(TimeCounter::format(c.seconds), c.text) << c.seconds;
    }
}

TEST(Clock, CountsFromItsStartOnItsLabel) {
    GameRun run(installedStore(0));
    for (const bool down : {false, true}) {
        SceneObject& o = run.engine().scene().createObject(down ? "Down" : "Up");
        // Inactive while it is put together, so that the direction, start time and label are in
        // place before the clock starts.
        o.setActive(false);
        TextLabel& label = o.addComponent<TextLabel>();
        TimeCounter& clock = o.addComponent<TimeCounter>();
        clock.downCount = down;
        // The half second keeps the result away from a whole second, where one frame could change
        // the text: after 1 s it is 60.5 counting up and 58.5 counting down.
        clock.start_time = 59.5f;
        o.setActive(true);  // created now: "00:00", then it counts
        EXPECT_EQ(label.text, "00:00");
        run.host->advance(1.0f);
        EXPECT_EQ(label.text, down ? "00:58" : "01:00");
        EXPECT_EQ(clock.shown(), label.text);
    }
}

// One slider and one caption shared by both components, so each overwrites what the other showed.
// With a maximum of 100, slider values read as percents.
struct SliderRig {
    explicit SliderRig(GameRun& run, float value) : run(run) {
        SceneObject& o = run.engine().scene().createObject("Sliders");
        slider = &o.addComponent<Slider>();
        slider->maxValue = 100;
        slider->value = value;
        caption = &o.addComponent<TextLabel>();
        handle = &o.addComponent<BarHandle>();
        handle->_slider = slider;
        handle->t = caption;
        bar = &o.addComponent<BarSlider>();
        bar->_slider = slider;
        bar->t = caption;
        run.host->frames(1);
    }
    GameRun& run;
    Slider* slider;
    TextLabel* caption;
    BarHandle* handle;
    BarSlider* bar;
};

TEST(Sliders, HandleStepsInTenthsUntilItPassesTheTarget) {
    GameRun run(installedStore(0));
    SliderRig rig(run, 0);
    rig.handle->SetPercent(50);
    EXPECT_TRUE(run.logged("Set Percent : 50"));
    EXPECT_TRUE(run.logged("Changer Slider :50"));
    EXPECT_TRUE(run.logged("timeSlice :5"));
    // The first step, a tenth of 50, is taken inside the call, before a frame runs.
    EXPECT_FLOAT_EQ(rig.slider->value, 5);
    run.host->advance(0.2f);
    // Four more steps fit in 0.2 s, 5 + 4 * 5 = 25; the tolerance allows one step either way for
    // frame timing.
    EXPECT_NEAR(rig.slider->value, 25, 5.01f) << "a step every 0.05 s";
    run.host->advance(1.0f);
    // At exactly 50 the routine still goes on, so the last step lands on 55.
    EXPECT_FLOAT_EQ(rig.slider->value, 55) << "one step past 50, then it stops";
    EXPECT_EQ(run.engine().runningRoutines(), 0u);
}

// 30 is below the target of 50 but above its half, 25, and the routine ends without adding a step.
TEST(Sliders, HandleAboveHalfTheTargetDoesNotMove) {
    GameRun run(installedStore(0));
    SliderRig rig(run, 30);
    rig.handle->SetPercent(50);
    run.host->advance(1.0f);
    EXPECT_FLOAT_EQ(rig.slider->value, 30);
    EXPECT_EQ(run.engine().runningRoutines(), 0u);
}

TEST(Sliders, BarSliderKeysSetTheTargetButItsStepIsZero) {
    GameRun run(installedStore(0));
    SliderRig rig(run, 40);
    run.host->key("N");
    run.host->frames(2);
    EXPECT_FLOAT_EQ(rig.bar->target(), 80);
    run.host->key("B");
    run.host->frames(2);
    EXPECT_FLOAT_EQ(rig.bar->target(), 10);
    run.host->advance(0.5f);
    EXPECT_FLOAT_EQ(rig.slider->value, 40) << "nothing assigns the step's base";
    // Each key press leaves its own routine running; the second does not replace the first.
    EXPECT_GE(run.engine().runningRoutines(), 2u) << "the routines go on while the value is above 0";
    rig.slider->value = 0;
    run.host->advance(0.1f);
    EXPECT_EQ(run.engine().runningRoutines(), 0u) << "they end once the value is 0";
    // With the value already 0, the new routine ends within the call, so no frame is needed before
    // the check.
    rig.bar->SetPercent(0);
    EXPECT_EQ(run.engine().runningRoutines(), 0u);
}

// The fraction is cut: rounding would show %100 for 99.99.
TEST(Sliders, CaptionShowsTheWholePercent) {
    GameRun run(installedStore(0));
    SliderRig rig(run, 0);
    rig.handle->setValue(42.9f);
    EXPECT_EQ(rig.caption->text, "%42");
    rig.bar->setValue(99.99f);
    EXPECT_EQ(rig.caption->text, "%99");
}

// Neither the slider nor the caption is linked. The empty error list tells a quiet end from a
// routine stopped by an exception.
TEST(Sliders, RoutinesEndQuietlyWithoutASlider) {
    GameRun run(installedStore(0));
    SceneObject& o = run.engine().scene().createObject("NoSlider");
    BarHandle& handle = o.addComponent<BarHandle>();
    BarSlider& bar = o.addComponent<BarSlider>();
    run.host->frames(1);
    handle.SetPercent(30);
    bar.SetPercent(30);
    run.host->frames(2);
    EXPECT_EQ(run.engine().runningRoutines(), 0u);
    EXPECT_TRUE(run.errors().empty());
}

}  // namespace
}  // namespace bs::test
