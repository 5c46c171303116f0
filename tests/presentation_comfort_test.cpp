// What a new player meets besides the rules: the "Reduce effects" switch (off by default; on, the
// confetti, shakes, the water's swell and the pulsing offer stand still while every credit,
// timing and vibration stays), the random unlock that says "Need 300 coins" when the coins are
// short, Escape closing the panel on top, and controls a finger can hit on the smallest phone.
#include <cmath>
#include <functional>

#include "backends/boot/boot_game.h"
#include "content/confetti.h"
#include "content/panel_escape.h"
#include "content/random_unlock_refusal.h"
#include "engine/host_event.h"
#include "platform/water_surface.h"
#include "presentation/button_pulse.h"
#include "presentation/object_shake.h"
#include "progress_test_support.h"

namespace bs::test {
namespace {

// Plays the game without a window: a test boots a GameRun from a map of stored values, presses
// controls by name or sends keys, advances the host, then reads the scene, the store and the
// vibrations. Time moves only when a test advances the host by frames or seconds, so effects can
// be checked at exact moments. Most tests go through the same presses a player makes; the size
// check instead switches panels on directly, to measure each screen in turn.
ThemeSelectionBallContainer& ballGrid(GameRun& run) { return *run.gm().ThemeBallSelection; }

// Gives the press and the release a frame each, so the game handles them apart, as with a real
// key.
void pressKey(GameRun& run, const std::string& key) {
    deliver(run.engine(), {HostEvent::Type::KeyDown, 0, 0, key});
    run.host->frames(1);
    deliver(run.engine(), {HostEvent::Type::KeyUp, 0, 0, key});
    run.host->frames(1);
}

// Sets the objects active directly, without the game's own way of opening them; names the scene
// does not have are skipped.
void showAll(Scene& scene, const std::vector<const char*>& names, bool on) {
    for (const char* name : names)
        if (SceneObject* o = scene.findIncludingInactive(name)) o->setActive(on);
}

// Finds switched-off objects too, and throws with the name when there is none, so a renamed object
// fails clearly instead of through a null pointer.
SceneObject& object(GameRun& run, const std::string& name) {
    SceneObject* o = run.engine().scene().findIncludingInactive(name);
    if (!o) throw std::runtime_error("no object " + name);
    return *o;
}

TEST(ReduceEffects, OffUntilTheSwitchAndTheSwitchFollowsTheStore) {
    GameRun run(installedStore(0));
    EXPECT_FALSE(run.store.has("reduce_effects")) << "nothing is written until the player chooses";
    ASSERT_TRUE(pressOnScreen(*run.host, "SettingsButton"));
    SceneObject& on = object(run, "reduceEffectsOn");
    EXPECT_FALSE(on.activeSelf());
    ASSERT_TRUE(pressOnScreen(*run.host, "reduceEffectsToggle"));
    // The default of -1 tells a key that was never written from a stored 0.
    EXPECT_EQ(run.store.read("reduce_effects", -1), 1);
    EXPECT_TRUE(on.activeSelf());
    EXPECT_TRUE(run.host->takeHaptics().empty()) << "the switch itself gives no vibration";
    ASSERT_TRUE(pressOnScreen(*run.host, "reduceEffectsToggle"));
    // Switching back stores 0 and does not remove the key, so the player's choice stays on record.
    EXPECT_EQ(run.store.read("reduce_effects", -1), 0);
    EXPECT_FALSE(on.activeSelf());

    // A second run that starts with the value already stored stands for the restart.
    auto prefs = installedStore(0);
    prefs["reduce_effects"] = 1;
    GameRun again(prefs);
    ASSERT_TRUE(pressOnScreen(*again.host, "SettingsButton"));
    EXPECT_TRUE(object(again, "reduceEffectsOn").activeSelf()) << "the choice survives a restart";
}

// Each effect, with the switch off (as now) and on: whether it moves.
struct EffectCase {
    const char* name;
    // Starts the effect, runs it a while and says whether anything moved.
    std::function<bool(GameRun&)> moves;
};

// Each entry returns only whether something moved; what must hold with the switch in either
// position is checked inside the entry.
const EffectCase kEffects[] = {
    {"confetti at the level's end",
     [](GameRun& run) {
         run.gm().LevelIsFinished();
         run.host->advance(0.3f);
         EXPECT_TRUE(run.gm().particles->activeSelf()) << "the celebration is switched on either way";
         EXPECT_EQ(countLight(run.host->takeHaptics()), 6u) << "and the six light vibrations play";
         return run.gm().particles->getComponent<content::ConfettiBurst>()->alive() > 0;
     }},
    {"a shake",
     [](GameRun& run) {
         SceneObject& floor = *run.engine().scene().findWithTag("bottom");
         ObjectShake& shake = floor.addComponent<ObjectShake>();
         // One frame with the new component in place before the resting position is noted and the
         // shake begins.
         run.host->frames(1);
         const Vec3 before = floor.position();
         shake.Shake();
         run.host->frames(10);
         // The intensity starts at 0.3 and loses 0.002 a frame, so ten frames leave 0.28 whether
         // or not the floor is seen to move.
         EXPECT_NEAR(shake.intensity(), 0.3f - 10 * 0.002f, 1e-4f) << "the shake runs its course either way";
         return length(floor.position() - before) > 1e-4f;
     }},
    {"the skip offer's pulse",
     [](GameRun& run) {
         SceneObject& skip = *run.gm().buttonSkip;
         skip.setActive(true);
         run.host->advance(0.6f);
         // The resting scale is 1, so a clear difference from it means that the pulse is running.
         return std::fabs(skip.localScale().x - 1) > 1e-3f;
     }},
    {"the water's swell",
     [](GameRun& run) {
         Material* water = run.engine().scene().find("Background")->getComponent<WaterSurface>()->material();
         // Lets the water set its time once, so that the comparison does not start from a value
         // not yet written.
         run.host->frames(1);
         const float before = water->value("_WaveTime", -1);
         run.host->advance(0.5f);
         // Water that was never held runs on the engine's own clock. After a hold it lags behind,
         // as TheWaterMovesOnFromWhereItStopped shows.
         if (water->value("_WaveTime", -1) != before) EXPECT_EQ(water->value("_WaveTime", -1), run.engine().time());
         return water->value("_WaveTime", -1) != before;
     }},
};

TEST(ReduceEffects, StillsEachEffectAndKeepsWhatTheGameDoes) {
    for (const EffectCase& c : kEffects)
        for (const bool reduced : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (reduced ? ", effects reduced" : ", as ever"));
            auto prefs = installedStore(0);
            if (reduced) prefs["reduce_effects"] = 1;
            // A fresh game for each effect and setting, so nothing carries over from one to the
            // next.
            GameRun run(prefs);
            EXPECT_EQ(c.moves(run), !reduced);
        }
}

TEST(ReduceEffects, TheWaterMovesOnFromWhereItStopped) {
    GameRun run(installedStore(0));
    Material* water = run.engine().scene().find("Background")->getComponent<WaterSurface>()->material();
    run.host->advance(0.5f);
    // Written straight to the store in mid-run: the water has to follow the preference while the
    // game is running, not just at the start.
    run.store.write("reduce_effects", 1);
    run.host->frames(1);
    const float held = water->value("_WaveTime", -1);
    run.host->advance(1);
    EXPECT_EQ(water->value("_WaveTime", -1), held);
    EXPECT_TRUE(run.engine().backdropStill()) << "held water needs no idle frames";
    run.store.write("reduce_effects", 0);
    run.host->advance(0.5f);
    // If it was held at 0.5 for a second, half a second of motion must bring it to about 1.0.
    // Following the engine's clock again would make it jump to about 2.0.
    EXPECT_NEAR(water->value("_WaveTime", -1), held + 0.5f, 0.02f) << "no jump when it moves again";
    EXPECT_FALSE(run.engine().backdropStill());
}

// The ball page's random-unlock button and its refusal.
struct RandomButton {
    // The references point into the running scene, so a RandomButton must not outlive its GameRun.
    SceneObject& object;
    content::RandomUnlockRefusal& refusal;
    TextLabel& caption;
};
RandomButton openBallPage(GameRun& run) {
    // An EXPECT, because an ASSERT can only be used in a function that returns nothing.
    EXPECT_TRUE(pressOnScreen(*run.host, "themesButton"));
    run.host->advance(0.2f);
    SceneObject& o = object(run, "RandomBallButton");
    return {o, *o.getComponent<content::RandomUnlockRefusal>(), *object(run, "RandomBallButtonText").getComponent<TextLabel>()};
}

TEST(RandomUnlockRefusal, ShortOfCoinsItGreysAndSaysWhyAndAPressShowsNothing) {
    // One coin below the price of 300, the closest a player can come and still be refused.
    GameRun run(installedStore(0, 299));
    RandomButton b = openBallPage(run);
    EXPECT_TRUE(b.refusal.refused());
    EXPECT_EQ(b.caption.text, "Need 300 coins");
    EXPECT_FALSE(object(run, "BallRandomPrice").activeSelf());
    EXPECT_FALSE(object(run, "BallRandomCoin").activeSelf());
    const Color grey = content::RandomUnlockRefusal::kRefusedColor;
    EXPECT_EQ(b.object.getComponent<Image>()->color.r, grey.r);
    // The button only looks refused. Disabling it would keep the press from ever reaching the
    // unlock, which turns it down itself.
    EXPECT_TRUE(b.object.getComponent<Button>()->interactable) << "a press still reaches the unlock";

    const Vec2 rest = b.object.getComponent<UiRect>()->offsetMin;
    ASSERT_TRUE(pressOnScreen(*run.host, "RandomBallButton"));
    // Looks at every frame, since a shake could pass through the resting position and be missed by
    // a single check at the end.
    for (int i = 0; i < 10; ++i) {
        run.host->frames(1);
        EXPECT_EQ(b.object.getComponent<UiRect>()->offsetMin.x, rest.x) << "the press shows nothing";
    }
    EXPECT_EQ(b.caption.text, "Need 300 coins");
    EXPECT_EQ(run.store.read("user_coin", -1), 299) << "the unlock did nothing";
    EXPECT_EQ(ballGrid(run).unlocked(), 1);
}

TEST(RandomUnlockRefusal, WithThePriceItOffersTheDrawAndRefusesOnceTheCoinsAreSpent) {
    // Enough for one draw and not for two: 310 - 300 leaves 10.
    GameRun run(installedStore(0, 310));
    RandomButton b = openBallPage(run);
    EXPECT_FALSE(b.refusal.refused());
    EXPECT_EQ(b.caption.text, "Random");
    EXPECT_TRUE(object(run, "BallRandomPrice").activeSelf());
    const float x = b.object.getComponent<UiRect>()->offsetMin.x;
    ASSERT_TRUE(pressOnScreen(*run.host, "RandomBallButton"));
    // The price is taken at the press, before the draw has opened anything.
    EXPECT_EQ(run.store.read("user_coin", -1), 10);
    run.host->advance(1);
    // With 10 coins left a new draw is already out of reach, but the refusal must wait until the
    // running one has ended.
    EXPECT_FALSE(b.refusal.refused()) << "the draw keeps the button's look while it runs";
    EXPECT_EQ(b.object.getComponent<UiRect>()->offsetMin.x, x) << "a paid press leaves it in place";
    run.host->advance(2);  // the eleventh tick at 2.4 s, the opening at 2.8 s
    EXPECT_EQ(ballGrid(run).unlocked(), 2);
    EXPECT_TRUE(b.refusal.refused());
    EXPECT_EQ(b.caption.text, "Need 300 coins");
}

// Escape, from each panel: which panel it closes and which stays open.
struct EscapeCase {
    const char* name;
    std::vector<const char*> presses;  // what opens the panels
    const char* closes;                // the panel Escape closes
    const char* stays;                 // a panel still open after it ("" for none)
};

TEST(PanelEscape, ClosesThePanelOnTopByItsOwnWayOut) {
    const EscapeCase cases[] = {
        {"settings", {"SettingsButton"}, "UiSettings", ""},
        {"the reset question", {"SettingsButton", "resetProgressButton"}, "resetConfirm", "UiSettings"},
        {"the code keypad", {"SettingsButton", "TransferEnterButton"}, "transferEntry", "UiSettings"},
        {"themes", {"themesButton"}, "UiThemes", ""},
        {"the level select", {"levelsButton"}, "UiLevels", ""},
    };
    for (const EscapeCase& c : cases) {
        SCOPED_TRACE(c.name);
        GameRun run(installedStore(3, 900));
        for (const char* p : c.presses) ASSERT_TRUE(pressOnScreen(*run.host, p)) << p;
        run.host->advance(0.4f);
        ASSERT_TRUE(object(run, c.closes).activeInHierarchy());
        pressKey(run, "Escape");
        run.host->advance(0.1f);  // the themes screen hides when its pages are back, 0.05 s later
        // Checks the panel's own switch: a panel hidden merely because its parent is off would not
        // have been closed.
        EXPECT_FALSE(object(run, c.closes).activeSelf());
        if (*c.stays) EXPECT_TRUE(object(run, c.stays).activeSelf());
        EXPECT_EQ(run.store.read("level", -1), 3) << "nothing else changes";
        // The one load is the start of the game; closing a panel must not restart the scene.
        EXPECT_EQ(run.engine().sceneLoads(), 1);
    }
}

TEST(PanelEscape, TheBannerAdIsNoPanel) {
    GameRun run(installedStore(0));
    SceneObject& banner = object(run, "AdBanner");
    // An object is shown only if all its ancestors are active, so the whole chain above the banner
    // is switched on.
    for (SceneObject* o = &banner; o; o = o->parent()) o->setActive(true);  // a banner on show, as with ads filling
    ASSERT_TRUE(pressOnScreen(*run.host, "SettingsButton"));
    pressKey(run, "Escape");
    EXPECT_FALSE(run.gm().UiSettings->activeSelf()) << "the settings close under a banner";
}

TEST(PanelEscape, LeavesThePlayScreenAndTheCompletionScreenAlone) {
    GameRun run(installedStore(0));
    // Null means that there is nothing for Escape to press, which is why the key then changes
    // nothing.
    EXPECT_EQ(content::escapeButton(run.engine().scene()), nullptr);
    pressKey(run, "Escape");
    EXPECT_EQ(run.engine().sceneLoads(), 1);
    finishLevel(run);
    run.host->advance(2);
    ASSERT_TRUE(run.gm().UiNextLevel->activeSelf());
    // The completion screen is open, yet it offers Escape no button, so the player has to choose
    // how to go on.
    EXPECT_EQ(content::escapeButton(run.engine().scene()), nullptr);
    pressKey(run, "Escape");
    EXPECT_TRUE(run.gm().UiNextLevel->activeSelf());
}

// Every control shown, measured in the screen's pixels on a 320 x 568 phone (CSS pixels) and at
// the desktop's default window: each screen in the state with the most controls on it.
TEST(ControlSize, EveryControlIsAFingerWideOnTheSmallestPhoneAndTheDefaultWindow) {
    for (const auto& [w, h] : {std::pair{320, 568}, std::pair{540, 960}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        // Declared before the host, which keeps a pointer to it, so that it is destroyed after the
        // host.
        MemoryPreferenceStore store;
        for (const auto& [k, v] : installedStore(3, 900)) store.write(k, v);
        HeadlessHost host(60, &store);
        GameBoot boot;
        boot.assets = fixtureAssets(kFixtureLevels);
        boot.records = &fixtureContainers();
        boot.width = w;
        boot.height = h;
        bootGame(host.engine(), boot);
        host.frames(1);
        Scene& scene = host.engine().scene();
        // Measures the buttons that are on show, in screen pixels, and names the screen in any
        // failure.
        const auto measure = [&](const char* screen) {
            SCOPED_TRACE(screen);
            int seen = 0;
            for (const auto& o : scene.objects()) {
                const Button* b = o->getComponent<Button>();
                Rect r;
                if (!b || !o->activeInHierarchy() || !uiScreenRect(*o, w, h, r)) continue;
                // On a screen 320 wide, a button that starts at x = 320 or ends at x = 0 is wholly
                // outside; one that is partly visible is still measured.
                if (r.x + r.w <= 0 || r.x >= float(w)) continue;  // a page waiting beside the screen
                ++seen;
                EXPECT_GE(r.w, 44.0f) << o->name();
                EXPECT_GE(r.h, 44.0f) << o->name();
            }
            // Guards against a check that passes because nothing was shown: with no buttons found,
            // the size checks would never run.
            EXPECT_GE(seen, 3);
        };
        showAll(scene, {"buttonSkip"}, true);
        measure("play screen");
        for (const std::vector<const char*>& screen :
             std::vector<std::vector<const char*>>{{"UiSettings"}, {"UiSettings", "resetConfirm"}, {"UiSettings", "transferEntry"},
                                                   {"UiThemes", "buttonWatchWideo"}, {"UiRateUs"}, {"UIsupriseResult"},
                                                   {"UiNextLevel", "uiNextLevelButton", "uiGet10xButton"},
                                                   {"UiNextLevel", "uiNextLevelButton", "uiGetFreeItemButton"}, {"UiLevels"}}) {
            // The names that belong to one state are switched on together, and the last of them
            // labels the measurement. The completion screen comes twice, once with each of its two
            // reward buttons.
            showAll(scene, screen, true);
            // Gives the scene a frame to settle before the rectangles are read.
            host.frames(1);
            measure(screen.back());
            // Switched off again, so that its buttons are not measured along with the next
            // screen's.
            showAll(scene, screen, false);
        }
    }
}

}  // namespace
}  // namespace bs::test
