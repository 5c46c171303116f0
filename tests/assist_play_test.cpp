// Undo, the proven hint, moves against the proven minimum and stars, the level select and replay,
// on the fixture levels (level 0: [1,1,1,2] [2,2,2,1] and an empty bucket) and the shipped ones.
#include <fstream>
#include <sstream>

#include "assist/level_stars.h"
#include "assist/move_history.h"
#include "assist/play_assist.h"
#include "backends/script/bucket_tap.h"
#include "game_test_support.h"

namespace bs::test {
namespace {

PlayAssist& assistOf(GameRun& run) { return *run.engine().scene().find("PlayAssist")->getComponent<PlayAssist>(); }
MoveHistory& historyOf(GameRun& run) { return *run.engine().scene().find("PlayAssist")->getComponent<MoveHistory>(); }

std::vector<std::vector<int32_t>> board(GameRun& run) {
    std::vector<std::vector<int32_t>> out;
    for (size_t i = 0; i < run.level()->buckets.size(); ++i) out.push_back(run.colors(i));
    return out;
}

// A tap on bucket `i` where the screen shows it, through the real input path, then one frame.
void realTap(GameRun& run, size_t i) {
    const auto point = script::bucketTapPoint(run.engine(), run.bucket(i));
    ASSERT_TRUE(point) << "bucket " << i << " is not on screen";
    run.engine().pressPointer(point->x, point->y);
    run.host->frames(1);
}

// Waits out any move, shake or undo in flight.
void settle(GameRun& run) {
    for (int i = 0; i < 120 && (!run.gm().isClickAvailable || historyOf(run).flying()); ++i) run.host->frames(1);
}

TEST(Stars, RuleAgainstTheProvenMinimum) {
    struct Case {
        int32_t moves, par;
        bool hint;
        int32_t stars;
    } cases[] = {
        {8, 8, false, 3}, {7, 8, false, 3},  {8, 8, true, 2},   {9, 8, false, 2}, {12, 8, false, 2},
        {13, 8, false, 1}, {13, 8, true, 2}, {11, 7, false, 2}, {12, 7, false, 1}, {2, 1, false, 2},
        {3, 1, false, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(starsFor(c.moves, c.par, c.hint), c.stars) << c.moves << " moves, par " << c.par << ", hint " << c.hint;
}

TEST(Stars, PackedSixteenLevelsToAKeyAndOnlyEverBetter) {
    MemoryPreferenceStore prefs;
    recordStars(prefs, 0, 2);
    recordStars(prefs, 15, 3);
    recordStars(prefs, 16, 1);
    recordStars(prefs, 599, 3);
    recordStars(prefs, 0, 1);  // worse: kept at 2
    EXPECT_EQ(bestStars(prefs, 0), 2);
    EXPECT_EQ(bestStars(prefs, 15), 3);
    EXPECT_EQ(bestStars(prefs, 16), 1);
    EXPECT_EQ(bestStars(prefs, 599), 3);
    EXPECT_EQ(bestStars(prefs, 1), 0);
    const auto all = prefs.all();
    EXPECT_EQ(all.size(), 3u);  // stars_0, stars_1, stars_37
    EXPECT_TRUE(all.count("stars_37"));
}

TEST(Undo, FromEveryPointReturnsTheBoardOfTheLevelsStart) {
    // Fixture level 0 solved in three pushes; after each prefix, undo all the way back.
    const std::vector<std::pair<size_t, size_t>> path = {{0, 2}, {1, 0}, {2, 1}};
    for (size_t stop = 0; stop <= path.size(); ++stop) {
        GameRun run;
        const auto start = board(run);
        for (size_t k = 0; k < stop && k < 2; ++k) {  // the third push ends the level
            run.move(path[k].first, path[k].second);
            settle(run);
        }
        if (stop == 3) {  // a lifted ball: put back first
            run.tap(0);
            run.host->frames(6);
            ASSERT_TRUE(run.gm().isPicked);
        }
        for (int i = 0; i < 4; ++i) {
            EXPECT_TRUE(pressOnScreen(*run.host, "undoButton"));
            settle(run);
        }
        EXPECT_EQ(board(run), start) << "after " << stop << " pushes";
        EXPECT_EQ(assistOf(run).moves(), 0);
        EXPECT_FALSE(run.gm().isPicked);
        for (size_t i = 0; i < 3; ++i) EXPECT_FALSE(run.bucket(i).isDone);
        EXPECT_TRUE(run.errors().empty());
    }
}

TEST(Undo, RefusedWhileABallMovesAndAfterTheEndAndChangesNoSavedValue) {
    GameRun run;
    run.tap(0);  // the lift runs
    const auto prefs = run.store.all();
    EXPECT_FALSE(historyOf(run).Undo());
    settle(run);
    run.tap(2);
    run.host->advance(0.3f);
    run.analytics().take();
    ASSERT_TRUE(historyOf(run).Undo());
    EXPECT_FALSE(historyOf(run).Undo()) << "a second undo while the first flies";
    settle(run);
    EXPECT_EQ(run.colors(0), (std::vector<int32_t>{1, 1, 1, 2}));
    EXPECT_EQ(run.store.all(), prefs);
    EXPECT_TRUE(run.analytics().take().empty());
    // A bucket completed by the undone push is no longer complete; the level's end is not undone.
    run.move(0, 2);
    settle(run);
    run.move(1, 0);
    settle(run);
    ASSERT_TRUE(run.bucket(0).isDone);
    ASSERT_TRUE(historyOf(run).Undo());
    settle(run);
    EXPECT_FALSE(run.bucket(0).isDone);
    EXPECT_EQ(assistOf(run).moves(), 1);
    run.move(1, 0);
    settle(run);
    run.move(2, 1);
    settle(run);
    ASSERT_TRUE(run.gm().levelEnded());
    EXPECT_FALSE(historyOf(run).Undo());
}

// Right after a push lands: the bucket is in its completion shake (taps refused, tube off rest).
bool shaking(GameRun& run, size_t i) {
    const Bucket& b = run.bucket(i);
    return !run.gm().isClickAvailable && b.object().localPosition() != b.bc_pos;
}

TEST(Undo, ABucketCompletedAgainAfterAnUndoDoesNotShakeAgain) {
    // Bucket 0 completes with the second push of fixture level 0 and shakes; then it loses that
    // ball, by an undo or by an ordinary lift, and gets it back. Only the ordinary move shakes again.
    struct Case {
        const char* name;
        bool byUndo;
        bool shakesAgain;
    } cases[] = {{"undone, then pushed again", true, false}, {"lifted and put back", false, true}};
    for (const Case& c : cases) {
        GameRun run;
        run.move(0, 2);
        settle(run);
        run.move(1, 0);
        ASSERT_TRUE(run.bucket(0).isDone) << c.name;
        EXPECT_TRUE(shaking(run, 0)) << c.name << ": the first completion shakes";
        settle(run);
        if (c.byUndo) {
            ASSERT_TRUE(historyOf(run).Undo()) << c.name;
            settle(run);
            ASSERT_FALSE(run.bucket(0).isDone) << c.name;
            run.move(1, 0);
        } else {
            run.move(0, 0);
        }
        EXPECT_TRUE(run.bucket(0).isDone) << c.name;
        EXPECT_EQ(shaking(run, 0), c.shakesAgain) << c.name;
        settle(run);
        EXPECT_EQ(run.bucket(0).object().localPosition(), run.bucket(0).bc_pos) << c.name;
        run.move(2, 1);  // the last push still finishes the level
        settle(run);
        EXPECT_TRUE(run.gm().levelEnded()) << c.name;
        EXPECT_TRUE(run.errors().empty()) << c.name;
    }
}

TEST(Stars, AFinishedLevelSavesItsStarsUnderTheNewKeyThatSurvivesARestartAndReset) {
    GameRun run;
    for (const auto& [from, to] : {std::pair<size_t, size_t>{0, 2}, {1, 0}, {2, 1}}) {
        run.move(from, to);
        settle(run);
    }
    settle(run);
    ASSERT_TRUE(run.gm().levelEnded());
    EXPECT_EQ(assistOf(run).par(), 3);
    EXPECT_EQ(assistOf(run).moves(), 3);
    EXPECT_EQ(bestStars(run.store, 0), 3);
    // The store of a later run of the game.
    GameRun again(run.store.all());
    EXPECT_EQ(bestStars(again.store, 0), 3);
    again.gm().ResetGame();
    again.host->frames(2);
    EXPECT_EQ(bestStars(again.store, 0), 0);
}

// The shipped levels' proven minimum, as the level generator's report has it.
std::vector<int32_t> reportedPars() {
    std::ifstream in(std::string(BALLSORT_SHIPPED_LEVELS) + "/report.csv");
    std::string line;
    std::getline(in, line);
    std::vector<int32_t> pars;
    while (std::getline(in, line)) {
        std::stringstream s(line);
        std::string field;
        for (int i = 0; i < 8 && std::getline(s, field, ','); ++i) {}
        pars.push_back(std::stoi(field));  // solution_length, the 8th field
    }
    return pars;
}

// The optimised build plays all 50 levels; the sanitizer build, where a level costs three times as
// much, the last 10 of them: the same hint, tap and completion code on the largest boards, where a
// memory fault would show as well on ten levels as on fifty.
#if defined(__SANITIZE_ADDRESS__)
constexpr int32_t kFirstHintedLevel = 590;
#else
constexpr int32_t kFirstHintedLevel = 550;
#endif

TEST(Hint, FollowedWithRealTapsFinishesEachOfTheLast50ShippedLevelsInItsProvenMinimum) {
    const std::vector<int32_t> pars = reportedPars();
    ASSERT_EQ(pars.size(), 600u);
    for (int32_t level = kFirstHintedLevel; level < 600; ++level) {
        GameRun run(playedStore(level), BALLSORT_SHIPPED_LEVELS);
        run.host->frames(1);
        ASSERT_EQ(assistOf(run).par(), pars[size_t(level)]) << "level " << level;
        for (int step = 0; step < 100 && !run.gm().levelEnded(); ++step) {
            ASSERT_TRUE(pressOnScreen(*run.host, "hintButton"));
            run.host->frames(1);
            const auto hint = assistOf(run).shownHint();
            ASSERT_TRUE(hint) << "level " << level << " step " << step << " moves " << assistOf(run).moves() << " picked " << run.gm().isPicked << " avail " << run.gm().isClickAvailable;
            realTap(run, size_t(hint->from));
            run.host->frames(6);
            realTap(run, size_t(hint->to));
            run.host->frames(11);
            settle(run);
        }
        EXPECT_TRUE(run.gm().levelEnded()) << "level " << level;
        EXPECT_EQ(assistOf(run).moves(), pars[size_t(level)]) << "level " << level;
        EXPECT_EQ(bestStars(run.store, level), 2) << "a hint was used";
    }
}

TEST(Replay, CreditsNothingAndContinueReturnsToTheCurrentLevel) {
    GameRun run(playedStore(2));
    run.store.write("rewarded_percent_total", 40);
    ASSERT_TRUE(pressOnScreen(*run.host, "levelsButton"));
    run.engine().releasePointer(0, 0);
    ASSERT_TRUE(pressOnScreen(*run.host, "LevelButton_0"));
    run.engine().releasePointer(0, 0);
    run.host->frames(3);
    ASSERT_TRUE(assistOf(run).replay());
    ASSERT_EQ(run.gm().current_level, 0);
    const auto prefsBefore = run.store.all();
    run.analytics().take();
    for (const auto& [from, to] : {std::pair<size_t, size_t>{0, 2}, {1, 0}, {2, 1}}) {
        run.move(from, to);
        settle(run);
    }
    run.host->advance(2.0f);
    ASSERT_TRUE(run.gm().levelEnded());
    auto prefsAfter = run.store.all();
    prefsAfter.erase("stars_0");
    EXPECT_EQ(prefsAfter, prefsBefore) << "no coins, no bar, no level";
    EXPECT_TRUE(run.analytics().take().empty());
    EXPECT_EQ(bestStars(run.store, 0), 3);
    EXPECT_FALSE(run.engine().scene().findIncludingInactive("UiNextLevel")->activeSelf());
    EXPECT_TRUE(run.engine().scene().find("UiReplayDone") != nullptr);
    ASSERT_TRUE(pressOnScreen(*run.host, "continueButton"));
    run.host->frames(2);
    EXPECT_FALSE(assistOf(run).replay());
    EXPECT_EQ(run.gm().current_level, 2);
}

TEST(LevelSelect, TilesAreAtLeast44CssPixelsOnAPhoneAndLaterLevelsAreLocked) {
    GameRun run(playedStore(3));
    run.engine().setScreenSize(390, 844);
    ASSERT_TRUE(pressOnScreen(*run.host, "levelsButton"));
    run.engine().releasePointer(0, 0);
    run.host->frames(1);
    Rect r;
    ASSERT_TRUE(uiScreenRect(*run.engine().scene().find("LevelButton_3"), 390, 844, r));
    EXPECT_GE(r.w, 44);
    EXPECT_GE(r.h, 44);
    ASSERT_TRUE(pressOnScreen(*run.host, "LevelButton_7"));  // locked
    run.engine().releasePointer(0, 0);
    run.host->frames(2);
    EXPECT_FALSE(assistOf(run).replay());
    EXPECT_EQ(run.gm().current_level, 3);
}

}  // namespace
}  // namespace bs::test
