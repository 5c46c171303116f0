// The vibration switch of the settings screen, the start-up flag, and the haptic patterns with
// their durations, amplitudes and the duration-only fallback.
#include "game_test_support.h"

#include "platform/haptics.h"
#include "platform/widgets.h"

namespace bs::test {
namespace {

// Checks the vibration switch, the progress reset and the haptic patterns, from the stored
// preference to the pulses that reach the vibrator. The toggle writes the "vibration" key, sets
// the static Haptics::hapticsOn and updates the mark on the settings screen; at start-up the flag
// is set from the stored key. Some tests call the controller directly and others press the buttons
// on screen. The flag is shared by every host in the process, so the pattern test sets it before
// playing and turns it back on afterwards.
TEST(VibrationSwitch, ToggleStoresMarksAndFeelsOnlyWhenSwitchedOn) {
    GameRun run;
    SceneObject& marker = *run.gm().UiNoVibrationSprite;
    EXPECT_FALSE(marker.activeSelf());

    run.gm().ToogleVibration();
    EXPECT_EQ(run.store.read("vibration", -1), 0);
    EXPECT_FALSE(Haptics::hapticsOn);
    EXPECT_TRUE(marker.activeSelf());
    EXPECT_TRUE(run.host->takeHaptics().empty()) << "switching off gives no vibration";

    run.gm().ToogleVibration();
    EXPECT_EQ(run.store.read("vibration", -1), 1);
    EXPECT_TRUE(Haptics::hapticsOn);
    EXPECT_FALSE(marker.activeSelf());
    EXPECT_EQ(run.host->takeHaptics(), std::vector<std::string>{"Light"}) << "switching on is felt once";
}

TEST(VibrationSwitch, AMissingKeyReadsAsOffForTheToggleAndTheScreen) {
    GameRun run;
    // With the key gone, both readers must agree on off: the mark is shown, and the toggle stores
    // the opposite, 1. If the toggle took a missing key for on, it would store 0 and the first
    // press would seem to do nothing.
    run.store.deleteAll();
    run.gm().RefreshPauseScreen();
    EXPECT_TRUE(run.gm().UiNoVibrationSprite->activeSelf());
    run.gm().ToogleVibration();
    EXPECT_EQ(run.store.read("vibration", -1), 1);
}

TEST(VibrationSwitch, ChoiceSurvivesARestart) {
    auto prefs = playedStore(0);
    // The choice has to be in the store before GameRun is built, because the start-up routine
    // reads it while the game boots.
    prefs["vibration"] = 0;
    GameRun run(prefs);
    EXPECT_FALSE(Haptics::hapticsOn) << "the start-up routine follows the stored choice";
    run.move(0, 1);
    EXPECT_TRUE(run.host->takeHaptics().empty());
}

TEST(VibrationSwitch, SettingsScreenButtonsReachTheController) {
    GameRun run;
    // Presses the centre of the named object's screen rectangle, so the event travels through the
    // engine's own hit test. A failed ASSERT here returns from the lambda only, and the test goes
    // on with the next press.
    const auto press = [&](const std::string& name) {
        Rect r;
        SceneObject* o = run.engine().scene().find(name);
        ASSERT_NE(o, nullptr) << name;
        ASSERT_TRUE(uiScreenRect(*o, run.engine().screenWidth(), run.engine().screenHeight(), r));
        run.engine().pressPointer(r.x + r.w / 2, r.y + r.h / 2);
        run.host->frames(1);
    };
    press("SettingsButton");
    EXPECT_TRUE(run.gm().UiSettings->activeSelf());
    press("VibrationButton");
    EXPECT_EQ(run.store.read("vibration", -1), 0);
    EXPECT_TRUE(run.gm().UiNoVibrationSprite->activeInHierarchy());
    press("SettingsClose");
    EXPECT_FALSE(run.gm().UiSettings->activeSelf());
}

// "Reset progress" asks first: "No" keeps everything, "Yes" erases levels, coins and themes, and
// the game starts over with its first run and the tutorial.
TEST(ResetProgress, AsksFirstThenStartsOver) {
    // The stored values differ from those of a first run, so the reset shows in each: level 7
    // becomes 0, 900 coins become 10 and ball_4 goes from 1 to 0.
    auto prefs = playedStore(7);
    prefs["user_coin"] = 900;
    prefs["ball_4"] = 1;
    GameRun run(prefs);
    SceneObject* confirm = run.engine().scene().findIncludingInactive("resetConfirm");
    ASSERT_NE(confirm, nullptr);
    ASSERT_TRUE(pressOnScreen(*run.host, "SettingsButton"));
    ASSERT_TRUE(pressOnScreen(*run.host, "resetProgressButton"));
    EXPECT_TRUE(confirm->activeInHierarchy());
    SceneObject* text = run.engine().scene().find("resetConfirmText");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getComponent<TextLabel>()->text, "Erase all levels, coins and themes?");
    ASSERT_TRUE(pressOnScreen(*run.host, "resetConfirmNoButton"));
    EXPECT_FALSE(confirm->activeSelf());
    EXPECT_TRUE(run.gm().UiSettings->activeSelf()) << "back to the settings";
    EXPECT_EQ(run.store.read("level", -1), 7);
    // Still the load from the start: "No" must close the question without reloading the scene.
    EXPECT_EQ(run.engine().sceneLoads(), 1);

    // The settings are still open after "No", so the reset button can be pressed again without
    // opening them first.
    ASSERT_TRUE(pressOnScreen(*run.host, "resetProgressButton"));
    ASSERT_TRUE(pressOnScreen(*run.host, "resetConfirmYesButton"));
    run.host->frames(2);
    EXPECT_EQ(run.engine().sceneLoads(), 2);
    EXPECT_EQ(run.store.read("level", -1), 0);
    EXPECT_EQ(run.store.read("user_coin", -1), 10);
    EXPECT_EQ(run.store.read("ball_4", -1), 0);
    EXPECT_EQ(run.store.read("tutorial_done", -1), 1) << "the first run stored 0, the tutorial's start 1";
    EXPECT_TRUE(run.gm().UITutorial->activeSelf());
    EXPECT_TRUE(run.gm().TutorialLevel->activeSelf());
    EXPECT_FALSE(run.gm().UiSettings->activeSelf());
}

// A pattern with the duration and amplitude expected of its pulse; name must match the operation
// that the vibrator records.
struct PatternCase {
    void (*play)(Engine&);
    const char* name;
    int ms, amplitude;
};

TEST(HapticPatterns, DurationsAmplitudesFallbackAndSwitch) {
    const PatternCase cases[] = {
        {&Haptics::Light, "Light", 10, 20},
        {&Haptics::Special_1, "Special_1", 4, 5},
        {&Haptics::Special_2, "Special_2", 8, 10},
    };
    for (const PatternCase& c : cases) {
        SCOPED_TRACE(c.name);
        HeadlessHost host;
        RecordingVibrator& v = host.vibrator();
        Haptics::hapticsOn = true;
        c.play(host.engine());
        v.amplitudeControl = false;  // asked once already: the first answer is kept
        c.play(host.engine());
        ASSERT_EQ(v.pulses.size(), 2u);
        for (const HapticPulse& p : v.pulses) {
            EXPECT_STREQ(p.operation, c.name);
            EXPECT_EQ(p.milliseconds, c.ms);
            EXPECT_EQ(p.amplitude, c.amplitude);
        }
        // Two plays, one query. Because the first answer was yes, the second pulse kept its
        // amplitude even though the device now says no.
        EXPECT_EQ(v.amplitudeQueries, 1);

        HeadlessHost old;  // a device that takes durations only
        // Set before the first play, since the answer is kept from then on. The new host asks for
        // itself, so the yes given to the earlier host does not carry over.
        old.vibrator().amplitudeControl = false;
        c.play(old.engine());
        ASSERT_EQ(old.vibrator().pulses.size(), 1u);
        EXPECT_EQ(old.vibrator().pulses[0].amplitude, HapticPulse::kNoAmplitude);
        EXPECT_EQ(old.vibrator().pulses[0].milliseconds, c.ms);

        HeadlessHost refusing;  // the one-shot effect fails: asked again by duration alone
        refusing.vibrator().refusesOneShots = true;
        c.play(refusing.engine());
        // The recorder keeps the refused attempt as well, so pulse 0 is the one-shot and pulse 1
        // the repeat without amplitude.
        ASSERT_EQ(refusing.vibrator().pulses.size(), 2u);
        EXPECT_EQ(refusing.vibrator().pulses[1].amplitude, HapticPulse::kNoAmplitude);

        Haptics::hapticsOn = false;
        c.play(host.engine());
        EXPECT_EQ(v.pulses.size(), 2u) << "nothing while switched off";
        // The flag is static and would otherwise stay off for the next case and for later tests.
        Haptics::hapticsOn = true;
    }
}

TEST(HapticPatterns, LevelEndIsSilentWithVibrationOff) {
    auto prefs = playedStore(0);
    prefs["vibration"] = 0;
    GameRun run(prefs);
    run.gm().LevelIsFinished();
    // A full second gives pulses timed after the level's end a chance to show up, not just one
    // fired at once.
    run.host->advance(1);
    EXPECT_TRUE(run.host->vibrator().pulses.empty());
    EXPECT_TRUE(run.gm().particles->activeSelf()) << "the celebration runs unchanged";
}

}  // namespace
}  // namespace bs::test
