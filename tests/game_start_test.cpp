// Scene start and level loading: the three start paths, the level label, which container and record
// a level index selects, the floor rule, the first-run values, and records kept over reloads.
#include "board/bottom_obect.h"
#include "board/level_records.h"
#include "game_test_support.h"
#include "platform/widgets.h"
#include "presentation/haptics.h"

namespace bs::test {
namespace {

// One start of the game: the stored values it begins with, and which of the three end states it
// must reach.
struct StartCase {
    const char* name;
    std::map<std::string, int32_t> prefs;
    bool tutorial, allFinished, board;
};

class ScenePaths : public ::testing::TestWithParam<StartCase> {};

TEST_P(ScenePaths, EndInTheirState) {
    const StartCase& c = GetParam();
    // The start has already run when the constructor returns, so the checks below look at its
    // result without stepping frames.
    GameRun run(c.prefs);
    GameManager& gm = run.gm();
    EXPECT_EQ(gm.UITutorial->activeSelf(), c.tutorial);
    EXPECT_EQ(gm.TutorialLevel->activeSelf(), c.tutorial);
    EXPECT_EQ(gm.UiAllLevelsFinished->activeSelf(), c.allFinished);
    EXPECT_EQ(run.level() != nullptr, c.board);
    // Only the tutorial blocks clicks; the all-finished screen leaves them on although it has no
    // board.
    EXPECT_EQ(gm.isClickAvailable, !c.tutorial);
    // Reads with -1 as the fallback, so a missing key fails instead of passing for a value. On a
    // first run the flag is already 1 while the tutorial is still showing.
    EXPECT_EQ(run.store.read("tutorial_done", -1), 1);
    if (c.tutorial) {
        EXPECT_EQ(gm.textNextLevel->text, "Let's Start Game :) ");
        EXPECT_EQ(gm.textNextLevel2->text, "Let's Start Game :) ");
        EXPECT_EQ(gm.startTime, 0.0f);  // the tutorial stops before the level attempt begins
        EXPECT_EQ(gm.current_level, 0);
    }
    if (c.allFinished) {
        EXPECT_EQ(gm.UserCoin->text, "0");  // no coin label refresh
    }
    if (c.board) {
        // Exact equality holds because the attempt is stamped with the engine's own time and no
        // frame has run since.
        EXPECT_EQ(gm.startTime, run.engine().time());
        EXPECT_EQ(gm.UserCoin->text, "10");
        EXPECT_EQ(gm.user_coin, 10);
    }
    EXPECT_TRUE(run.errors().empty());
}

// Level indexes run from 0 to 599, so 600 is the first one past the end, and 731 must end in the
// same state.
INSTANTIATE_TEST_SUITE_P(Start, ScenePaths,
                         ::testing::Values(StartCase{"FirstRun", freshStore(), true, false, false},
                                           StartCase{"AllLevelsFinished", playedStore(600), false, true, false},
                                           StartCase{"PastTheLastLevel", playedStore(731), false, true, false},
                                           StartCase{"Ordinary", playedStore(3), false, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SceneStart, AfterTheTutorialTheNextStartBuildsTheBoard) {
    GameRun run(freshStore());
    ASSERT_EQ(run.level(), nullptr);
    // Loads the scene again on the same store, where the first start left tutorial_done at 1. Two
    // frames are needed: one builds the scene, the next starts the controller.
    run.engine().loadScene(0);
    run.host->frames(2);
    ASSERT_NE(run.level(), nullptr);
    EXPECT_EQ(run.level()->object().name(), "Level_0");
    EXPECT_TRUE(run.gm().isClickAvailable);
}

TEST(SceneStart, LevelLabelsCarryThreeDigits) {
    // The label shows index + 1 padded to three digits: 8 gives 009, 98 gives 099, and 99 fills
    // the width as 100. The log line checked below keeps the raw index.
    const std::pair<int32_t, const char*> cases[] = {{0, "001"}, {8, "009"}, {9, "010"}, {98, "099"}, {99, "100"}, {599, "600"}};
    GameRun run;
    for (const auto& [index, number] : cases) {
        run.reloadAt(index);
        EXPECT_EQ(run.gm().LevelString->text, std::string("Level \n") + number + "/600") << index;
        EXPECT_EQ(run.gm().LevelStringEndUI->text, std::string("Level \n") + number + " \n Completed ") << index;
        EXPECT_TRUE(run.logged("Load Level " + std::to_string(index)));
    }
}

TEST(SceneStart, LevelIndexSelectsContainerAndRecord) {
    struct Case {
        int32_t level;
        int container;
        int32_t offset;
    };
    GameRun run;
    // Each container covers 150 levels and the offset is its first level. For 449, 449 / 150 = 2
    // in whole numbers, so it falls in the third container with offset 2 * 150 = 300. The cases
    // sit on both sides of such borders.
    for (const Case c : {Case{0, 1, 0}, Case{149, 1, 0}, Case{150, 2, 150}, Case{449, 3, 300}, Case{450, 4, 450}, Case{599, 4, 450}}) {
        run.reloadAt(c.level);
        GameManager& gm = run.gm();
        // Built anew in each round, since the pointers lead into the controller of the scene just
        // loaded. The case counts containers from 1, hence the - 1 below.
        const Ref<LevelItems>* containers[] = {&gm.container_1, &gm.container_2, &gm.container_3, &gm.container_4};
        EXPECT_EQ(gm.level_item_container.get(), containers[c.container - 1]->get()) << c.level;
        EXPECT_EQ(gm.leveloffset, c.offset) << c.level;
        ASSERT_NE(run.level(), nullptr);
        EXPECT_EQ(run.level()->object().name(), "Level_" + std::to_string(c.level));
        EXPECT_EQ(run.level()->object().parent()->name(), "Test");
        // The fixtures number bucket ids after their level.
        EXPECT_EQ(run.bucket(0).bucket_id, c.level * 10) << c.level;
        EXPECT_TRUE(run.logged("Container activated : Done !"));
    }
}

TEST(SceneStart, FloorTakesTheRecordOnlyWhenItsXIsNotZero) {
    struct Case {
        int32_t level;
        bool ownTransform;
    };
    // A default-constructed component supplies the expected fallback position, scale and rotation,
    // so the test follows changes to those defaults.
    const BottomObect defaults;
    GameRun run;
    for (const Case c : {Case{6, true}, Case{5, false}, Case{0, false}}) {
        // Writes the level and loads the scene by hand, because the test has to step in between
        // the frame that builds the floor and the one that loads the level.
        run.store.write("level", c.level);
        run.engine().loadScene(0);
        run.host->frames(1);  // scene 0 is built; the controller starts on the next frame
        SceneObject* floor = run.engine().scene().findWithTag("bottom");
        ASSERT_NE(floor, nullptr);
        floor->setLocalPosition({9, 9, 9});  // so that only the level load can put it right
        floor->setLocalScale({3, 3, 3});
        floor->setLocalEulerAngles({45, 45, 0});
        run.host->frames(1);
        const LevelManager& lm = *run.level();
        // The record is all or nothing: its x decides for position, scale and rotation together.
        const Vec3 position = c.ownTransform ? lm.bottom_position : defaults.def_position;
        const Vec3 scale = c.ownTransform ? lm.bottom_scale : defaults.def_scale;
        const Quat rotation = Quat::fromEuler(c.ownTransform ? lm.bottom_rotation : defaults.def_rotation);
        EXPECT_EQ(floor->localPosition(), position) << c.level;
        EXPECT_EQ(floor->localScale(), scale) << c.level;
        EXPECT_NEAR(floor->localRotation().x, rotation.x, 1e-6f) << c.level;
        EXPECT_NEAR(floor->localRotation().w, rotation.w, 1e-6f) << c.level;
    }
    // Level 5 has x = 0 and y = 0.5, so the floor took the defaults in the loop above, yet the
    // level manager still holds the record's position.
    run.reloadAt(5);
    EXPECT_EQ(run.level()->bottom_position, (Vec3{0, 0.5f, 0}));  // copied, but y and z are not looked at
}

TEST(SceneStart, BucketsAndBallsFollowTheirRecord) {
    GameRun run(playedStore(1));
    // Level 1 lies in the first container, whose offset is 0, so its record index is also 1.
    const LevelItem& record = *run.gm().container_1->record(1);
    // Asserted, not just expected, because the loop indexes the built buckets by the record's
    // count; the ball lists below are guarded in the same way.
    ASSERT_EQ(run.level()->buckets.size(), record.buckets.size());
    for (size_t i = 0; i < record.buckets.size(); ++i) {
        const Bucket& b = run.bucket(i);
        const LevelBucket& r = record.buckets[i];
        EXPECT_EQ(b.n(), r.name);
        EXPECT_EQ(b.object().parent(), &run.level()->object());
        EXPECT_EQ(b.isBlank, r.isBlank);
        EXPECT_EQ(b.lm.get(), run.level());
        ASSERT_EQ(b.balls.size(), r.balls.size());
        for (size_t k = 0; k < r.balls.size(); ++k) {
            const Ball& ball = *b.balls[k];
            EXPECT_EQ(ball.object().name(), r.balls[k].name);
            EXPECT_EQ(ball.color, r.balls[k].color);
            // A ball refers to the bucket's object but hangs under the bucket's ball container, so
            // the two links differ.
            EXPECT_EQ(ball.bucket.get(), &b.object());
            EXPECT_EQ(ball.object().parent(), b.ball_container.get());
            // Compares position(), not localPosition(): the record's coordinates must hold after
            // the parents' transforms are applied.
            EXPECT_NEAR(length(ball.object().position() - r.balls[k].pos), 0, 1e-5f);
            ASSERT_TRUE(ball.mr && ball.mr->material);
            EXPECT_EQ(ball.mr->material->name, ballColorMaterial(r.balls[k].color));
        }
    }
}

TEST(SceneStart, RecordsAreReadOncePerRun) {
    GameRun run(playedStore(2));
    // Keeps the address of the loaded records. Levels 2 and 4 share the first container, so
    // finding the same address after the reload means the records were kept and not built again.
    const auto* before = run.gm().container_1->levelItems.get();
    // Stores the level and reloads the scene by itself; the two frames let the new scene be built
    // and its controller start.
    run.gm().SetLevel(4);
    run.host->frames(2);
    EXPECT_EQ(run.store.read("level", -1), 4);
    EXPECT_EQ(run.level()->object().name(), "Level_4");
    EXPECT_EQ(run.gm().container_1->levelItems.get(), before);
}

// Buttons, invocations and the simulator reach the controller by these names; each part of the
// controller registers its own, and together they are exactly this set.
TEST(SceneStart, ControllerOffersEveryNamedOperation) {
    GameRun run;
    std::vector<std::string> names;
    for (const auto& [name, fn] : run.gm().operations()) names.push_back(name);
    // The list is compared in order, and it is sorted by character code: capitals, then the
    // underscore, then small letters. A new operation has to be entered at its sorted place.
    const std::vector<std::string> expected = {
        "Check10xBonus", "DestroyBannerAd", "DestroyInterstitialAd", "DisableRewardedButtons",
        "EnableNextLevelButton", "EnableRewardedButtons", "InitAds", "LevelIsFinished", "LevelRestart",
        "LoadLevel", "LoadNextLevel", "RateYes", "RefreshPauseScreen", "RequestAndLoadInterstitialAd",
        "RequestAndLoadRewardedAd", "RequestBannerAd", "ResetGame", "ResetThemeSelection", "SetAmount",
        "ShowBallSelectionPage", "ShowBucketSelectionPage", "ShowInterstitialAd", "ShowRewardedAd",
        "ThemeSelection", "ToogleVibration", "UpdateCoin", "UserEarned", "WaitUpdate",
        "WatchVideoAndSkipLevel", "_LevelFinished", "runAnimation",
    };
    EXPECT_EQ(names, expected);
}

TEST(FirstRun, WritesTheInstallValuesOnceAndFollowsTheVibrationSetting) {
    GameRun fresh(freshStore());
    const auto& s = fresh.store;
    EXPECT_EQ(s.read("user_coin", -1), 10);
    EXPECT_EQ(s.read("level", -1), 0);
    EXPECT_EQ(s.read("vibration", -1), 1);
    EXPECT_EQ(s.read("ball_0", -1), 1);
    EXPECT_EQ(s.read("bucket_0", -1), 1);
    // Both values are stored as 0 for every item but the first; if both keys were missing, the
    // fallbacks would add up to -2.
    for (int i = 1; i < 12; ++i) EXPECT_EQ(s.read("ball_" + std::to_string(i), -1) + s.read("bucket_" + std::to_string(i), -1), 0);
    EXPECT_FALSE(s.has("ball_12"));
    // This flag is static and shared by both runs, so it has to be checked before the second one
    // starts.
    EXPECT_TRUE(Haptics::hapticsOn);
    EXPECT_TRUE(fresh.logged("first install done !!"));

    auto quiet = playedStore(0);
    quiet["vibration"] = 0;
    GameRun again(quiet);
    EXPECT_FALSE(again.logged("first install done !!"));
    // Compares the whole store: a start on a played store may neither add a key nor change a
    // value.
    EXPECT_EQ(again.store.all(), quiet);
    // The first run left the flag on, so false here shows that the second start applied its stored
    // setting.
    EXPECT_FALSE(Haptics::hapticsOn);
}

}  // namespace
}  // namespace bs::test
