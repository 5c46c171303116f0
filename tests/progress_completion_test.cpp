// The level-completion sequence: its times, the bar from the saved total, the 100 % rule, the
// coins from the table, the captions, the offers by level and ad state, and the rate prompt.
#include <algorithm>

#include "progress/coin_counter.h"
#include "progress_test_support.h"

namespace bs::test {
namespace {

// Times count from the end of the level: the screen at 0.65 s, percent and coins at 0.85 s, the
// bar from 1.35 s, and the buttons when the bar is full enough. Each stage is checked before the
// next can change what it shows.
TEST(Completion, RunsOnItsTimesFromTheSavedTotal) {
    auto prefs = installedStore(0);
    GameRun run(prefs);
    GameManager& gm = run.gm();
    EXPECT_FALSE(shown(gm.UiNextLevel));
    const float end = run.engine().time();
    finishLevel(run);

    run.host->advance(0.63f);
    EXPECT_FALSE(shown(gm.UiNextLevel)) << "the screen waits 0.65 s";
    run.host->advance(0.04f);
    ASSERT_TRUE(shown(gm.UiNextLevel));
    EXPECT_EQ(gm.finish_rewarded_percent_text->text, "");
    EXPECT_FALSE(shown(gm.uiNextLevelButton));
    EXPECT_FALSE(shown(gm.uiGet10xButton));
    EXPECT_FALSE(shown(gm.uiGetFreeItemButton));
    EXPECT_FALSE(shown(gm.UiRateUs));
    // The bar reads the saved total when it starts, which needs a frame after the screen has
    // opened.
    run.host->frames(1);
    EXPECT_FLOAT_EQ(barFill(run), 0.0f) << "the bar starts from the saved total when the screen opens";

    // Subtracts the time already spent since the end, so the check lands 0.01 s after 0.85 s
    // however many frames the steps above took.
    run.host->advance(0.85f - (run.engine().time() - end) + 0.01f);
    EXPECT_EQ(gm.finish_rewarded_percent_text->text, "18 %");
    // Any of the five amounts may be paid, so the expectations below are built from the amount
    // actually chosen: 15 coins give "+15", "Get 10X (150)" and a stored balance of 10 + 15 = 25.
    const std::vector<int32_t> table = {15, 16, 17, 21, 27};
    EXPECT_NE(std::find(table.begin(), table.end(), gm.rewarded_coin), table.end()) << gm.rewarded_coin;
    EXPECT_EQ(gm.finish_rewarded_coin_text->text, "+" + std::to_string(gm.rewarded_coin));
    EXPECT_EQ(gm.get10xtext->text, "Get 10X (" + std::to_string(10 * gm.rewarded_coin) + ")");
    EXPECT_EQ(gm.get10xtext2->text, gm.get10xtext->text);
    EXPECT_EQ(run.store.read("user_coin", 0), 10 + gm.rewarded_coin);
    EXPECT_EQ(run.store.read("rewarded_percent_total", -1), 18);
    EXPECT_EQ(gm.coinThemeText->text, std::to_string(10 + gm.rewarded_coin));
    EXPECT_EQ(gm.UserCoin->text, "10") << "the play label waits for the next scene";
    EXPECT_FLOAT_EQ(gm.targetAmount, 0.18f);
    EXPECT_FLOAT_EQ(barFill(run), 0.0f) << "the bar waits 0.5 s more";

    run.host->takeHaptics();
    // Stops just short of 0.85 + 0.5 = 1.35 s, so the pulses and frames counted next belong to the
    // climb alone.
    run.host->advance(1.34f - (run.engine().time() - end));
    EXPECT_FLOAT_EQ(barFill(run), 0.0f);
    // The climb: 0.18 at half a bar a second, a pulse on every frame of it, then the buttons.
    int grew = 0, frames = 0;
    // Ends on the frame that shows the button. The limit of 200 frames only guards against a
    // button that never appears.
    while (!shown(gm.uiNextLevelButton) && frames++ < 200) {
        const float before = barFill(run);
        run.host->frames(1);
        if (barFill(run) > before) ++grew;
    }
    ASSERT_TRUE(shown(gm.uiNextLevelButton));
    EXPECT_GE(barFill(run), 0.18f);
    // The fill may pass its target by less than one frame's step, 0.5 / 60, about 0.0083: 22 steps
    // reach 0.1833.
    EXPECT_LT(barFill(run), 0.18f + 0.5f / 60 + 1e-6f);
    EXPECT_EQ(grew, 22) << "0.18 of the bar at 0.5 per second, 60 frames a second";
    EXPECT_EQ(countLight(run.host->takeHaptics()), size_t(grew)) << "one pulse per frame of the fill";
    EXPECT_TRUE(run.logged("EnableNextLevelButton triggered"));
    EXPECT_FALSE(shown(gm.uiGet10xButton));
    EXPECT_FALSE(shown(gm.uiGetFreeItemButton));
    EXPECT_TRUE(run.errors().empty());
}

// One row: the level index, the saved percent and the ad state go in; the caption, the percent
// kept in the store, the two offers and the error come out. A null errorLine means that no error
// may be logged.
struct OfferCase {
    const char* name;
    int32_t level, savedTotal;
    FakeRewardedAd::State ad;
    // When set, no ad object is assigned at all and the ad state of the row is not used.
    bool noAd;
    const char* percent;
    int32_t keptTotal;
    bool tenfold, freeItem;
    const char* errorLine;
};

class Offers : public ::testing::TestWithParam<OfferCase> {};

TEST_P(Offers, FollowTheLevelAndTheAd) {
    const OfferCase& c = GetParam();
    auto prefs = installedStore(c.level);
    prefs["rewarded_percent_total"] = c.savedTotal;
    // Level index 3 would otherwise open the rate prompt, which has its own test.
    prefs["hasRated"] = 1;
    GameRun run(prefs);
    GameManager& gm = run.gm();
    // Assigned before the level ends, so it is in place when the offers are decided.
    if (!c.noAd) gm.rewardedAd = std::make_shared<FakeRewardedAd>(c.ad);
    finishLevel(run);
    // 0.7 s falls after the screen opens at 0.65 s and before this level's percent is added at
    // 0.85 s, so the bar still shows only the saved part.
    run.host->advance(0.7f);
    EXPECT_FLOAT_EQ(barFill(run), float(c.savedTotal) / 100) << "the bar opens on the saved total";
    // Long enough for every row: the longest climb, 0.33 from 67 %, takes about 0.7 s after the
    // bar starts at 1.35 s.
    run.host->advance(4);
    EXPECT_EQ(gm.finish_rewarded_percent_text->text, c.percent);
    EXPECT_EQ(run.store.read("rewarded_percent_total", -1), c.keptTotal);
    EXPECT_TRUE(shown(gm.uiNextLevelButton));
    EXPECT_EQ(shown(gm.uiGet10xButton), c.tenfold);
    EXPECT_EQ(shown(gm.uiGetFreeItemButton), c.freeItem);
    if (std::string(c.percent) == "100 %") {
        EXPECT_FLOAT_EQ(barFill(run), 1.0f) << "a full bar stops exactly at 1";
    }
    const auto errors = run.errors();
    if (c.errorLine) {
        // Must stop the test on a wrong count, since the next line reads the first element.
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0].text, c.errorLine);
    } else {
        EXPECT_TRUE(errors.empty());
    }
}

using S = FakeRewardedAd::State;
// The level's share is added to the saved percent: 52 + 17 = 69 on index 3, 69 + 31 = 100 on index
// 4. Reaching 100 stores 0, and nothing above it is carried over. The two error texts differ, so
// they show which offer's query threw. The last argument names each case after its row; GoogleTest
// needs those names to be unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    ByLevel, Offers,
    ::testing::Values(OfferCase{"FirstLevel", 0, 0, S::Loaded, false, "18 %", 18, false, false, nullptr},
                      OfferCase{"TenfoldOnIndex3", 3, 52, S::Loaded, false, "69 %", 69, true, false, nullptr},
                      OfferCase{"TenfoldNeedsALoadedAd", 3, 52, S::NotLoaded, false, "69 %", 69, false, false, nullptr},
                      OfferCase{"NoAdInTheScene", 3, 52, S::Loaded, true, "69 %", 69, false, false, nullptr},
                      OfferCase{"TenfoldQueryFails", 3, 52, S::Throws, false, "69 %", 69, false, false, "exception !"},
                      OfferCase{"FullBarOffersTheFreeItem", 4, 69, S::Loaded, false, "100 %", 0, false, true, nullptr},
                      OfferCase{"FullBarWithoutAd", 4, 69, S::NotLoaded, false, "100 %", 0, false, false, nullptr},
                      OfferCase{"FullBarQueryFails", 4, 69, S::Throws, false, "100 %", 0, false, false, "ex !"},
                      OfferCase{"ExcessIsLost", 10, 95, S::Loaded, false, "100 %", 0, false, true, nullptr},
                      OfferCase{"TenfoldOnIndex11", 11, 37, S::Loaded, false, "55 %", 55, true, false, nullptr},
                      OfferCase{"TenfoldOnIndex148", 148, 0, S::Loaded, false, "15 %", 15, true, false, nullptr},
                      OfferCase{"NoTenfoldFrom150On", 153, 0, S::Loaded, false, "17 %", 17, false, false, nullptr},
                      OfferCase{"LastLevel", 599, 67, S::Loaded, false, "100 %", 0, false, true, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

// A new run for each row, because the prompt depends on stored values read by the game. Level
// indices 3, 7 and 65 ask; 4 and 66 are neighbours that do not, and a stored rating silences index
// 3.
TEST(Completion, RatePromptOnItsLevelsWhileNotRated) {
    struct Case {
        int32_t level, hasRated;
        bool prompt;
    };
    for (const Case c : {Case{3, 0, true}, Case{7, 0, true}, Case{65, 0, true}, Case{3, 1, false}, Case{4, 0, false},
                         Case{66, 0, false}}) {
        SCOPED_TRACE("level " + std::to_string(c.level) + " hasRated " + std::to_string(c.hasRated));
        auto prefs = installedStore(c.level);
        prefs["hasRated"] = c.hasRated;
        GameRun run(prefs);
        finishLevel(run);
        run.host->advance(0.7f);
        EXPECT_EQ(shown(run.gm().UiRateUs), c.prompt);
        EXPECT_TRUE(shown(run.gm().UiNextLevel)) << "the completion screen opens under it in any case";
    }
}

TEST(Completion, TablesAreTheGamesConstants) {
    GameRun run(installedStore(0));
    const GameManager& gm = run.gm();
    ASSERT_EQ(gm.rewardfees.size(), 600u);
    // Shares come in groups of five levels that add up to exactly 100, so a bar that starts empty
    // is full at the end of each group. In the first group, 52 before index 3, then 17 and 31.
    for (size_t group = 0; group < 120; ++group) {
        int32_t sum = 0;
        for (size_t k = 0; k < 5; ++k) sum += gm.rewardfees[group * 5 + k];
        EXPECT_EQ(sum, 100) << "levels " << group * 5 << " to " << group * 5 + 4;
    }
    EXPECT_EQ(std::count(gm.bonus10x.begin(), gm.bonus10x.end(), 1), 31);
    EXPECT_EQ(gm.rewardfees[599], 33);
    // One set of tables for the whole run: a reload builds no new ones.
    const int32_t* before = gm.rewardfees.data();
    run.reloadAt(1);
    // The manager is fetched again after the reload. The old address is only compared, never read,
    // so the check holds even if the table had been rebuilt.
    EXPECT_EQ(run.gm().rewardfees.data(), before);
}

// The balance as every label and every sum reads it: a damaged (negative) balance is the first-run
// 10 wherever it is shown, spent or added to; a balance near the top stops there.
TEST(Completion, CoinsReadOneWayAndCreditsStopAtTheTop) {
    struct Case {
        const char* name;
        int32_t stored;
        int32_t readAs;    // what the labels show at the scene start
        bool saturates;    // the level's coins meet the largest balance
    };
    // A balance 5 below the largest value is certain to meet it, as the smallest payment on this
    // level is 15.
    const Case cases[] = {
        {"negative", -50, 10, false},
        {"nearTheTop", INT32_MAX - 5, INT32_MAX - 5, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameRun run(installedStore(0, c.stored));
        GameManager& gm = run.gm();
        EXPECT_EQ(gm.UserCoin->text, std::to_string(c.readAs));
        EXPECT_EQ(gm.coinThemeText->text, std::to_string(c.readAs));
        finishLevel(run);
        run.host->advance(1.0f);
        // The top value is chosen, not computed: adding the coins there would overflow a signed
        // 32-bit integer. The damaged balance of -50 gives 10 plus the coins, not -50 plus the
        // coins.
        const int32_t expected = c.saturates ? INT32_MAX : c.readAs + gm.rewarded_coin;
        EXPECT_EQ(run.store.read("user_coin", 0), expected);
        EXPECT_EQ(gm.user_coin, expected);
        EXPECT_EQ(gm.coinThemeText->text, std::to_string(expected));
        // The next scene shows what was stored.
        run.reloadAt(1);
        EXPECT_EQ(run.gm().UserCoin->text, std::to_string(expected));
    }
}

// The completion screen's own balance: it opens on the balance before the level and counts up to
// the one with the level's coins once they are paid.
TEST(Completion, BalanceCountsUpToTheLevelsCoins) {
    GameRun run(installedStore(0, 100));
    GameManager& gm = run.gm();
    ASSERT_TRUE(gm.completionCoins);
    // Belongs to the current scene, so it must not be used after a reload; this test makes none.
    const TextLabel& label = *gm.completionCoins->label;
    finishLevel(run);
    // The screen is open but the coins are not yet paid, so the label must still show the old
    // balance.
    run.host->advance(0.7f);
    ASSERT_TRUE(shown(gm.UiNextLevel));
    EXPECT_EQ(label.text, "100");
    run.host->advance(0.35f);  // the coins are paid at 0.85 s; a third of the count has run
    const int32_t paid = 100 + gm.rewarded_coin;
    EXPECT_EQ(run.store.read("user_coin", 0), paid);
    // With at least 15 coins to count, a third of the way is about 5 above 100, which leaves room
    // on both sides for the strict comparisons.
    const int32_t midway = std::stoi(label.text);
    EXPECT_GT(midway, 100);
    EXPECT_LT(midway, paid) << "counting, not jumping";
    // Waits the whole length of the count although part of it has already run, so the end is
    // reached whatever the constant is.
    run.host->advance(CoinCounter::kCountSeconds);
    EXPECT_EQ(label.text, std::to_string(paid));
}

}  // namespace
}  // namespace bs::test
