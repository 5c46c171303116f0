// The hand-over after the tutorial: on the first board played after it, a hand presses the tube of
// the first move of the board's shortest solution, then the tube the lifted ball goes to; the first
// move ends it for good, across level changes and a restart of the game, and it never takes a press.
// Fixture level 1: [1,1,1,2] [2,2,2,3] [3,3,3,1] and an empty bucket.
#include <cmath>
#include <set>

#include "backends/script/bucket_tap.h"
#include "content/world_pinned_ui.h"
#include "game_test_support.h"
#include "presentation/first_move_hand.h"
#include "solver/solver_hint.h"

namespace bs::test {
namespace {

FirstMoveHand& handOf(GameRun& run) {
    return *run.engine().scene().find("firstMoveHand")->getComponent<FirstMoveHand>();
}
SceneObject& imageOf(GameRun& run) { return *handOf(run).hand; }
bool handShown(GameRun& run) { return imageOf(run).activeInHierarchy(); }

solver::Layout layoutOf(GameRun& run) {
    solver::Layout out;
    for (size_t i = 0; i < run.level()->buckets.size(); ++i) {
        const auto colours = run.colors(i);
        out.emplace_back(colours.begin(), colours.end());
    }
    return out;
}

// A tap where the screen shows bucket `i`, through the real input path, then a few frames.
void realTap(GameRun& run, size_t i) {
    const auto point = script::bucketTapPoint(run.engine(), run.bucket(i));
    ASSERT_TRUE(point) << "bucket " << i << " is not on screen";
    run.engine().pressPointer(point->x, point->y);
    run.host->frames(1);
    run.engine().releasePointer(point->x, point->y);
    run.host->advance(0.3f);
}

// A first run that watched the whole tutorial and pressed "Let's Start Game :) ": level index 1.
struct AfterTutorial : GameRun {
    AfterTutorial() : GameRun(freshStore()) {
        host->advance(22);
        EXPECT_TRUE(pressOnScreen(*host, "uiNextLevelButton"));
        engine().releasePointer(0, 0);
        host->frames(3);  // the reload, the board, the search's answer
    }
};

TEST(FirstMoveHand, PressesTheShortestSolutionsFirstMoveSourceThenTarget) {
    AfterTutorial run;
    ASSERT_EQ(run.gm().current_level, 1);
    EXPECT_EQ(run.store.read(FirstMoveHand::kKey, 0), FirstMoveHand::kDue);
    const auto solution = solver::provenShortestSolution(layoutOf(run));
    ASSERT_TRUE(solution && !solution->empty());
    const solver::Move first = solution->front();
    ASSERT_TRUE(handOf(run).move());
    EXPECT_EQ(handOf(run).move()->from, first.from);
    EXPECT_EQ(handOf(run).move()->to, first.to);

    ASSERT_TRUE(handShown(run));
    EXPECT_EQ(handOf(run).pointedBucket(), first.from);
    // The fingertip presses the source tube, and the press animation goes on by itself.
    const Vec3 tubeToHand = imageOf(run).position() - run.bucket(size_t(first.from)).object().position();
    EXPECT_LT(std::fabs(tubeToHand.x), 0.6f);
    std::set<std::string> sprites;
    for (int i = 0; i < 90; ++i, run.host->frames(1)) sprites.insert(imageOf(run).getComponent<Image>()->sprite);
    EXPECT_EQ(sprites, (std::set<std::string>{"hand", "hand_pressed"}));

    realTap(run, size_t(first.from));
    ASSERT_TRUE(run.gm().isPicked);
    EXPECT_TRUE(handShown(run));
    EXPECT_EQ(handOf(run).pointedBucket(), first.to) << "a lifted ball: the hand moves to where it goes";
    EXPECT_LT(std::fabs(imageOf(run).position().x - run.bucket(size_t(first.to)).object().position().x), 0.6f);

    realTap(run, size_t(first.to));
    EXPECT_FALSE(run.gm().isPicked);
    EXPECT_FALSE(handShown(run)) << "the first move made";
    EXPECT_EQ(run.store.read(FirstMoveHand::kKey, 0), FirstMoveHand::kDone);
}

TEST(FirstMoveHand, NeverTakesAPress) {
    AfterTutorial run;
    ASSERT_TRUE(handShown(run));
    const auto& pin = *imageOf(run).getComponent<content::WorldPinnedUi>();
    Rect r;
    ASSERT_TRUE(uiScreenRect(imageOf(run), run.engine().screenWidth(), run.engine().screenHeight(), r));
    for (const Vec2 p : {pin.screenPoint(), Vec2{r.x + r.w / 2, r.y + r.h / 2}, Vec2{r.x + 4, r.y + r.h - 4}})
        EXPECT_FALSE(script::uiTakesPress(run.engine(), p.x, p.y)) << p.x << ", " << p.y;
    // A press right at the fingertip, on the source tube, lifts its ball.
    run.engine().pressPointer(pin.screenPoint().x, pin.screenPoint().y);
    run.host->frames(1);
    run.host->advance(0.3f);
    EXPECT_TRUE(run.gm().isPicked);
}

TEST(FirstMoveHand, GoneForGoodAfterTheFirstMoveWhicheverItWas) {
    AfterTutorial run;
    const HintMove hinted = *handOf(run).move();
    // Another tube's ball lifted: the hint does not apply, so the hand waits; put back, it returns.
    const size_t other = hinted.from == 0 ? 2 : 0;
    realTap(run, other);
    ASSERT_TRUE(run.gm().isPicked);
    EXPECT_FALSE(handShown(run));
    realTap(run, other);
    ASSERT_FALSE(run.gm().isPicked);
    EXPECT_TRUE(handShown(run)) << "a ball put back is no move";
    EXPECT_EQ(handOf(run).pointedBucket(), hinted.from);

    // A restart before any move keeps it due.
    run.gm().LevelRestart();
    run.host->frames(3);
    EXPECT_TRUE(handShown(run));

    // A move other than the hinted one is the first move too.
    realTap(run, other);
    realTap(run, 3);
    ASSERT_EQ(run.colors(3).size(), 1u);
    EXPECT_FALSE(handShown(run));

    for (int level : {1, 2}) {
        run.reloadAt(level);
        run.host->frames(3);
        EXPECT_FALSE(handShown(run)) << "level " << level;
        EXPECT_EQ(handOf(run).state(), FirstMoveHand::kDone);
    }
    GameRun relaunched(run.store.all());  // a restart of the game on the same store
    relaunched.host->frames(3);
    EXPECT_FALSE(handShown(relaunched));
    EXPECT_FALSE(handOf(relaunched).move()) << "not even searched for";
}

TEST(FirstMoveHand, OnlyAfterTheTutorial) {
    // A player who never watched it here (an older installation, a reset of all progress), and the
    // tutorial's own board, which plays itself.
    GameRun played(playedStore(1));
    played.host->frames(3);
    EXPECT_FALSE(handShown(played));
    EXPECT_FALSE(played.store.has(FirstMoveHand::kKey));

    GameRun watching(freshStore());
    watching.host->advance(5);
    EXPECT_FALSE(handShown(watching));
    EXPECT_EQ(watching.store.read(FirstMoveHand::kKey, 0), FirstMoveHand::kDue);

    // Quitting during the tutorial: the next start plays level 0 with the hand.
    GameRun next(watching.store.all());
    next.host->frames(3);
    EXPECT_EQ(next.gm().current_level, 0);
    EXPECT_TRUE(handShown(next));
}

}  // namespace
}  // namespace bs::test
