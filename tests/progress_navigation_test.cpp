// Leaving a level: next level (and past the last one), restart, reset of all progress, the way out
// of the all-levels-finished screen, and the buttons that run them.
#include "progress_test_support.h"

namespace bs::test {
namespace {

// Drives GameManager's ways of leaving a level against a seeded store, then reads back the store,
// the scene's level and the visible screens. A level change is stored first and shown by a scene
// reload, so the tests run frames before they look at the new level. Finishing a level needs a few
// seconds of game time before the balance and the next-level button are read. The last test
// reaches the same operations through pointer presses instead of direct calls.
TEST(Navigation, NextLevelStoresTheNextIndexAndReloads) {
    GameRun run(installedStore(0));
    const int loads = run.engine().sceneLoads();
    finishLevel(run);
    run.host->advance(3);
    const int32_t coins = run.store.read("user_coin", 0);
    ASSERT_TRUE(shown(run.gm().uiNextLevelButton));
    run.gm().LoadNextLevel();
    run.host->frames(2);
    EXPECT_EQ(run.engine().sceneLoads(), loads + 1);
    EXPECT_EQ(run.store.read("level", -1), 1);
    EXPECT_TRUE(run.logged("exist level :0"));
    EXPECT_TRUE(run.logged("level :1"));
    ASSERT_NE(run.level(), nullptr);
    EXPECT_EQ(run.level()->object().name(), "Level_1");
    EXPECT_EQ(run.gm().UserCoin->text, std::to_string(coins)) << "the new scene shows the credited balance";
    EXPECT_FALSE(shown(run.gm().UiNextLevel));
    EXPECT_EQ(run.store.read("rewarded_percent_total", -1), 18);
}

TEST(Navigation, PastTheLastLevelAndTheWayOut) {
    // Levels are indexed from 0, so 599 is the last of 600, and 600 is stored as the mark that all
    // are finished.
    GameRun run(installedStore(599));
    run.gm().LoadNextLevel();
    run.host->frames(2);
    EXPECT_EQ(run.store.read("level", -1), 600);
    ASSERT_TRUE(shown(run.gm().UiAllLevelsFinished));
    EXPECT_EQ(run.level(), nullptr);
    // The level list is still filled: no board appears because index 600 lies past its end, not
    // because the levels failed to load.
    EXPECT_FALSE(run.gm().levels.empty());
    run.gm().WaitUpdate();
    EXPECT_FALSE(shown(run.gm().UiAllLevelsFinished));
    run.host->frames(2);
    EXPECT_EQ(run.store.read("level", -1), 599) << "the way out reopens the last level";
    ASSERT_NE(run.level(), nullptr);
    EXPECT_EQ(run.level()->object().name(), "Level_599");
}

TEST(Navigation, RestartKeepsWhatIsStored) {
    GameRun run(installedStore(2));
    finishLevel(run);
    run.host->advance(3);
    // Read after the finish has been credited, so the check below proves the restart keeps the new
    // balance, not the starting 10.
    const int32_t coins = run.store.read("user_coin", 0);
    run.gm().LevelRestart();
    run.host->frames(2);
    EXPECT_EQ(run.store.read("level", -1), 2);
    EXPECT_EQ(run.store.read("user_coin", -1), coins) << "nothing stored is taken back";
    EXPECT_EQ(run.store.read("rewarded_percent_total", -1), 18);
    ASSERT_NE(run.level(), nullptr);
    EXPECT_EQ(run.level()->object().name(), "Level_2");
}

TEST(Navigation, ResetGameStartsOverFromTheFirstRun) {
    // Level, coins and ball_5 all differ from their first-run values, so a key the reset missed
    // would show.
    auto prefs = installedStore(42, 999);
    prefs["ball_5"] = 1;
    GameRun run(prefs);
    run.gm().ResetGame();
    // Checked before a frame runs: the reset itself leaves this single key, and the first-run
    // values come back with the reloaded scene.
    EXPECT_EQ(run.store.all(), (std::map<std::string, int32_t>{{"tutorial_done", 1}}));
    run.host->frames(2);
    EXPECT_EQ(run.store.read("installed", 0), 1);
    EXPECT_EQ(run.store.read("level", -1), 0);
    EXPECT_EQ(run.store.read("user_coin", -1), 10);
    EXPECT_EQ(run.store.read("ball_5", -1), 0);
    EXPECT_EQ(run.store.read("tutorial_done", -1), 1) << "first-run 0, then the tutorial started";
    EXPECT_TRUE(shown(run.gm().UITutorial));
}

TEST(Navigation, ScreenButtonsRunTheirOperations) {
    GameRun run(installedStore(5));
    run.host->frames(1);
    // Taps the centre of the named object's screen rectangle, then runs two frames so that a
    // reload can take effect. A failed ASSERT leaves only this lambda, and the test carries on
    // after it.
    const auto press = [&](const char* name) {
        SceneObject* o = run.engine().scene().find(name);
        ASSERT_NE(o, nullptr) << name;
        Rect r;
        ASSERT_TRUE(uiScreenRect(*o, run.engine().screenWidth(), run.engine().screenHeight(), r));
        run.engine().pressPointer(r.x + r.w / 2, r.y + r.h / 2);
        run.host->frames(2);
    };
    const int loads = run.engine().sceneLoads();
    press("restartButton");
    EXPECT_EQ(run.engine().sceneLoads(), loads + 1);
    EXPECT_EQ(run.store.read("level", -1), 5);

    press("themesButton");
    EXPECT_TRUE(shown(run.gm().UiThemes));
    press("closeThemesButton");
    run.host->advance(0.1f);
    EXPECT_FALSE(shown(run.gm().UiThemes));

    finishLevel(run);
    run.host->advance(3);
    press("uiNextLevelButton");
    EXPECT_EQ(run.store.read("level", -1), 6);
    EXPECT_TRUE(run.errors().empty());
}

}  // namespace
}  // namespace bs::test
