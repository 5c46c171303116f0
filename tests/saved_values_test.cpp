// Saved values outside their range: the game reads the first-run value instead, says so in one log
// line per value, and leaves the stored value alone until it writes that key itself.
#include "game_test_support.h"
#include "presentation/first_move_hand.h"
#include "platform/widgets.h"
#include "presentation/haptics.h"
#include "progress/saved_values.h"

namespace bs::test {
namespace {

struct OutOfRangeCase {
    const char* name;
    std::map<std::string, int32_t> stored;  // written over a played store on level 3
    std::vector<std::string> badKeys;       // the keys one error line each must name
    std::function<void(GameRun&)> check;
};

void PrintTo(const OutOfRangeCase& c, std::ostream* out) { *out << c.name; }

const MeshHolder* meshOf(const Ref<SceneObject>& entry) { return entry->getComponent<MeshHolder>(); }

void expectBoardOnLevel(GameRun& run, int32_t level, const char* number) {
    ASSERT_NE(run.level(), nullptr);
    EXPECT_EQ(run.level()->object().name(), "Level_" + std::to_string(level));
    EXPECT_EQ(run.gm().LevelString->text, std::string("Level \n") + number + "/600");
    EXPECT_FALSE(run.gm().levelDataDamaged->activeSelf());
}

class OutOfRange : public ::testing::TestWithParam<OutOfRangeCase> {};

TEST_P(OutOfRange, ReadsAsTheFirstRunValue) {
    const OutOfRangeCase& c = GetParam();
    std::map<std::string, int32_t> prefs = playedStore(3);
    for (const auto& [key, value] : c.stored) prefs[key] = value;
    GameRun run(prefs);
    run.host->advance(0.5f);  // past the balls' delayed theme refresh
    c.check(run);

    const std::vector<LogLine> errors = run.errors();
    ASSERT_EQ(errors.size(), c.badKeys.size());
    for (size_t i = 0; i < errors.size(); ++i) {
        EXPECT_NE(errors[i].text.find("\"" + c.badKeys[i] + "\""), std::string::npos) << errors[i].text;
    }
    for (const auto& [key, value] : c.stored) {
        EXPECT_EQ(run.store.read(key, -99), value) << key;
    }
}

INSTANTIATE_TEST_SUITE_P(
    SavedValues, OutOfRange,
    ::testing::Values(
        OutOfRangeCase{"NegativeLevel", {{"level", -5}}, {"level"},
                       [](GameRun& run) {
                           expectBoardOnLevel(run, 0, "001");
                           EXPECT_EQ(run.gm().current_level, 0);
                       }},
        OutOfRangeCase{"NegativeCoins", {{"user_coin", -1}}, {"user_coin"},
                       [](GameRun& run) {
                           EXPECT_EQ(run.gm().UserCoin->text, "10");
                           EXPECT_EQ(run.gm().user_coin, 10);
                       }},
        OutOfRangeCase{"ThemeIdsPastTheCatalogue", {{"ball_theme", 99}, {"bucket_theme", -3}},
                       {"ball_theme", "bucket_theme"},
                       [](GameRun& run) {
                           GameManager& gm = run.gm();
                           EXPECT_EQ(run.bucket(0).mf->mesh, meshOf(gm.bucket_meshes[0])->mesh);
                           EXPECT_EQ(run.bucket(0).balls[0]->mf->mesh, meshOf(gm.ball_meshes[0])->mesh);
                       }},
        // Any value but 0 means the tutorial was started: it does not play (and pay) again.
        OutOfRangeCase{"TutorialFlagFiveMeansDone", {{"tutorial_done", 5}}, {},
                       [](GameRun& run) {
                           EXPECT_FALSE(run.gm().UITutorial->activeSelf());
                           expectBoardOnLevel(run, 3, "004");
                       }},
        OutOfRangeCase{"TutorialFlagNegativeMeansDone", {{"tutorial_done", -1}}, {},
                       [](GameRun& run) {
                           EXPECT_FALSE(run.gm().UITutorial->activeSelf());
                           EXPECT_FALSE(run.gm().TutorialLevel->activeSelf());
                       }},
        OutOfRangeCase{"FlagsWithoutReadersYet", {{"vibration", 7}, {"hasRated", -1}, {"ball_3", 2}, {"bucket_11", 5}},
                       {"ball_3", "bucket_11", "hasRated", "vibration"},
                       [](GameRun& run) {
                           EXPECT_TRUE(Haptics::hapticsOn);
                           expectBoardOnLevel(run, 3, "004");
                       }},
        OutOfRangeCase{"EveryLevelFinishedIsInRange", {{"level", 600}, {"user_coin", 0}}, {},
                       [](GameRun& run) { EXPECT_TRUE(run.gm().UiAllLevelsFinished->activeSelf()); }},
        OutOfRangeCase{"FarPastTheLastLevelIsInRange", {{"level", 2147483647}}, {},
                       [](GameRun& run) { EXPECT_TRUE(run.gm().UiAllLevelsFinished->activeSelf()); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SavedValues, OneLinePerSceneAndTheGameOverwritesTheKeyItself) {
    auto prefs = playedStore(-5);
    GameRun run(prefs);
    EXPECT_EQ(run.errors().size(), 1u);
    log().take();
    run.gm().SetLevel(2);
    run.host->frames(2);
    EXPECT_EQ(run.store.read("level", -1), 2);
    EXPECT_TRUE(run.errors().empty());
    EXPECT_EQ(run.level()->object().name(), "Level_2");
}

TEST(SavedValues, FirstRunValuesAgreeWithTheFirstRunRoutine) {
    GameRun fresh(freshStore());
    for (const auto& [key, value] : fresh.store.all()) {
        // No range: a marker, and a total that lies in 0..99 only between levels.
        if (key == "installed" || key == "rewarded_percent_total") continue;
        // Not a first-run value: the hand-over marks the tutorial seen once it shows.
        if (key == FirstMoveHand::kKey) continue;
        // The tutorial has started and stored its 1 since.
        EXPECT_EQ(firstRunValueOf(key), key == "tutorial_done" ? 0 : value) << key;
    }
    EXPECT_EQ(firstRunValueOf("ball_12"), std::nullopt);
    EXPECT_EQ(firstRunValueOf("ball_01"), std::nullopt);
}

}  // namespace
}  // namespace bs::test
