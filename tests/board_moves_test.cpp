// Moves, completion and level end on fixture level 0: buckets [1,1,1,2], [2,2,2,1] and an empty one.
// Times are counted in 60 Hz frames: the lift takes 6, the drop 11, the shake 33, the completion
// screen waits 39.
#include <algorithm>

#include "board/level_tester.h"
#include "game_test_support.h"
#include "platform/float_text.h"

namespace bs::test {
namespace {

using Strings = std::vector<std::string>;

// Every test gets a fresh run, so no board state carries over from one to the next. Time moves
// only through frames(), which lets a test stop one frame before an animation ends and again right
// at its end.
class Moves : public ::testing::Test {
protected:
    explicit Moves(int32_t level = 0) : run(playedStore(level)) {}

    GameManager& gm() { return run.gm(); }
    Bucket& b(size_t i) { return run.bucket(i); }
    void frames(int n) { run.host->frames(n); }
    // Reading empties the record. Tests therefore call this once just to discard earlier pulses,
    // so that the next comparison holds only those of the step under test.
    Strings haptics() { return run.host->takeHaptics(); }
    // Lift from one bucket, then drop into another, each animation run to its end.
    void lift(size_t i) {
        gm().Clicked(b(i));
        frames(6);
    }
    // When the drop completes a bucket, this returns with the shake still running. Run 33 more
    // frames before the next lift, or its tap is refused and the steps after it work on the wrong
    // board.
    void drop(size_t i) {
        gm().Clicked(b(i));
        frames(11);
    }
    // True from the level's end until the delayed completion call has run; it is looked up by its
    // name as a string, so a rename must be made here too.
    bool finishing() { return run.engine().isInvoking(gm(), "_LevelFinished"); }

    GameRun run;
};

TEST_F(Moves, TapOnAnEmptyBucketWithNothingHeldDoesNothing) {
    gm().Clicked(b(2));
    frames(1);
    EXPECT_EQ(gm().bucket.get(), &b(2));  // stored before any check
    EXPECT_FALSE(gm().isPicked);
    EXPECT_TRUE(gm().isClickAvailable);
    EXPECT_TRUE(haptics().empty());
}

TEST_F(Moves, LiftTakesTheTopBallToTheHoverPointAndRefusesTapsMeanwhile) {
    Ball* top = b(0).GetLastBall();
    gm().Clicked(b(0));
    EXPECT_FALSE(gm().isClickAvailable);
    EXPECT_EQ(gm().ball.get(), top);
    EXPECT_EQ(haptics(), Strings{"Special_2"});
    frames(1);
    gm().Clicked(b(1));  // during the lift: dropped, not queued
    EXPECT_EQ(gm().bucket.get(), &b(0));
    // Five of the lift's six frames have run by now: the ball is still counted in its bucket and
    // not yet held. The sixth frame changes both together.
    frames(4);
    EXPECT_FALSE(gm().isPicked);
    EXPECT_EQ(b(0).balls.size(), 4u);
    frames(1);
    EXPECT_TRUE(gm().isPicked);
    EXPECT_TRUE(gm().isClickAvailable);
    EXPECT_EQ(b(0).balls.size(), 3u);
    EXPECT_EQ(top->object().position(), b(0).pick_point->position());
    // A held ball has left the bucket's list but stays a child of its container until it lands
    // elsewhere.
    EXPECT_EQ(top->object().parent(), b(0).ball_container.get());
    EXPECT_TRUE(haptics().empty());
}

TEST_F(Moves, HeldBallIgnoresAFullBucketAndDropsIntoOneWithRoom) {
    lift(0);
    Ball* held = gm().ball.get();
    haptics();
    gm().Clicked(b(1));
    EXPECT_TRUE(gm().isPicked);
    EXPECT_TRUE(gm().isClickAvailable);
    // Even a refused tap replaces the stored bucket, so this field alone doesn't tell where the
    // held ball came from.
    EXPECT_EQ(gm().bucket.get(), &b(1));
    EXPECT_EQ(b(1).balls.size(), 4u);

    gm().Clicked(b(2));  // a red ball may go anywhere with room
    EXPECT_FALSE(gm().isClickAvailable);
    frames(10);
    EXPECT_TRUE(gm().isPicked);
    frames(1);
    EXPECT_FALSE(gm().isPicked);
    EXPECT_TRUE(gm().isClickAvailable);
    ASSERT_EQ(b(2).balls.size(), 1u);
    EXPECT_EQ(b(2).balls[0].get(), held);
    EXPECT_EQ(held->bucket_id, b(2).bucket_id);
    EXPECT_EQ(held->bucket.get(), &b(0).object());  // where it was built
    EXPECT_EQ(held->object().parent(), b(2).ball_container.get());
    // Slots are numbered from the top down, so a ball landing on n others takes points[3 - n]:
    // points[3] in an empty bucket, points[0] on three balls.
    EXPECT_NEAR(length(held->object().position() - b(2).points[3]->position()), 0, 1e-5f);
    EXPECT_FALSE(b(2).isDone);
    EXPECT_EQ(haptics(), Strings{"Special_1"});
}

TEST_F(Moves, DropBackFollowsWaypointHoverPointAndSlot) {
    lift(0);
    Ball* held = gm().ball.get();
    gm().Clicked(b(0));
    frames(3);  // 0.05 s
    EXPECT_NEAR(length(held->object().position() - b(0).curve_point->position()), 0, 1e-4f);
    frames(6);  // 0.15 s
    EXPECT_NEAR(length(held->object().position() - b(0).pick_point->position()), 0, 1e-4f);
    frames(2);
    EXPECT_EQ(b(0).balls.size(), 4u);
    EXPECT_NEAR(length(held->object().position() - b(0).points[0]->position()), 0, 1e-5f);
}

// The third bucket holds two balls, so the next one aims at points[1]. Moving that point after the
// tap must not move the landing place, which shows that the position was copied when the tap was
// handled.
TEST_F(Moves, LandingSlotIsFixedWhenTheSecondTapIsHandled) {
    lift(0);
    drop(2);
    lift(0);
    drop(2);  // the third bucket holds two balls now
    lift(1);
    Ball* held = gm().ball.get();
    const Vec3 slot = b(2).points[1]->position();
    gm().Clicked(b(2));
    b(2).points[1]->setLocalPosition(b(2).points[1]->localPosition() + Vec3{0, 1, 0});
    frames(11);
    EXPECT_EQ(b(2).balls.size(), 3u);
    EXPECT_NEAR(length(held->object().position() - slot), 0, 1e-5f);
}

TEST_F(Moves, CompletedBucketShakesAndRefusesTapsForTheShake) {
    lift(0);
    drop(2);
    lift(1);
    haptics();
    drop(0);  // four of colour 1
    EXPECT_TRUE(b(0).isDone);
    EXPECT_FALSE(gm().isClickAvailable);
    EXPECT_FALSE(gm().isPicked);
    EXPECT_FALSE(finishing());
    EXPECT_EQ(haptics(), Strings{"Special_1"});
    // The local position at rest, which the shake must restore; a leftover offset would shift the
    // bucket a little with each completion.
    const Vec3 rest = b(0).bc_pos;
    frames(2);
    EXPECT_LT(b(0).object().localPosition().y, rest.y);  // dipping
    gm().Clicked(b(2));
    EXPECT_FALSE(gm().isPicked);
    // With the two frames above this makes 32, one short of the whole shake, so taps must still be
    // refused.
    frames(30);
    EXPECT_FALSE(gm().isClickAvailable);
    frames(1);
    EXPECT_TRUE(gm().isClickAvailable);
    EXPECT_NEAR(length(b(0).object().localPosition() - rest), 0, 1e-6f);
}

// The moves leave [1,1,1,1], [2,2,2,2] and an empty bucket, so an empty bucket does not hold back
// the level's end.
TEST_F(Moves, LastMoveEndsTheLevel) {
    lift(0);
    drop(2);
    lift(1);
    drop(0);
    frames(33);
    lift(2);
    haptics();
    run.analytics().take();
    drop(1);
    ASSERT_TRUE(gm().levelEnded());
    // The six light pulses of the level's end come before the pulse of the landing that caused it,
    // so the end is handled inside the drop's last step.
    EXPECT_EQ(haptics(), (Strings{"Light", "Light", "Light", "Light", "Light", "Light", "Special_1"}));
    // Exact equality works because no frame has run since the level ended.
    EXPECT_EQ(gm().kacsn, run.engine().time() - gm().startTime);
    const auto events = run.analytics().take();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].name, kLevelUpEvent);
    EXPECT_EQ(std::get<int64_t>(events[0].parameters.at(0).second), 0);
    EXPECT_EQ(events[1].name, "level_finish_0");
    EXPECT_EQ(events[1].parameters.at(0).first, "time");
    EXPECT_EQ(std::get<std::string>(events[1].parameters.at(0).second), floatText(gm().kacsn));
    EXPECT_TRUE(run.logged("level_0 ,time:" + floatText(gm().kacsn)));
    EXPECT_TRUE(gm().particles->activeSelf());

    EXPECT_TRUE(finishing());
    frames(32);
    EXPECT_FALSE(gm().isClickAvailable);
    frames(1);  // 0.55 s: the shake is over
    EXPECT_TRUE(gm().isClickAvailable);
    // 32 + 1 + 5 = 38 frames since the end, one before the completion sequence is due.
    frames(5);
    EXPECT_TRUE(finishing());
    frames(1);  // 0.65 s: the completion sequence ran
    EXPECT_FALSE(finishing());
}

TEST_F(Moves, LevelEndRunsAtMostOnce) {
    lift(0);
    drop(2);
    lift(1);
    drop(0);
    frames(33);
    lift(2);
    drop(1);
    // One frame past the 39 of the completion wait, so the first sequence has run and a pending
    // call found below could only come from a second end.
    frames(40);
    run.analytics().take();
    haptics();
    // Lifting from a complete bucket and dropping back would end the level again.
    gm().Clicked(b(1));
    frames(12);
    EXPECT_FALSE(gm().isPicked);
    EXPECT_EQ(b(1).balls.size(), 4u);
    EXPECT_TRUE(haptics().empty());
    // Both direct ways to end the level are tried after the tap; neither may send events, pulse or
    // schedule the sequence again.
    run.engine().scene().find("LevelTester")->getComponent<LevelTester>()->GameEnd();
    gm().LevelIsFinished();
    EXPECT_TRUE(run.analytics().take().empty());
    EXPECT_TRUE(haptics().empty());
    EXPECT_FALSE(finishing());
}

TEST_F(Moves, LevelTesterEndsAnUnsortedLevel) {
    frames(30);
    run.engine().scene().find("LevelTester")->getComponent<LevelTester>()->GameEnd();
    EXPECT_TRUE(run.logged("game end !!"));
    EXPECT_TRUE(gm().levelEnded());
    EXPECT_EQ(gm().kacsn, run.engine().time() - gm().startTime);
    // The level's two events; the services' login event comes with every scene start.
    const auto events = run.analytics().take();
    EXPECT_EQ(std::count_if(events.begin(), events.end(), [](const AnalyticsEvent& e) { return e.name != kLoginEvent; }), 2);
}

TEST_F(Moves, PressOnTheTubeReachesTheBucket) {
    const Camera* camera = run.engine().scene().findComponent<Camera>();
    const SceneObject& tube = *b(0).object().child(0);
    const BoxCollider& box = *tube.getComponent<BoxCollider>();
    float x = 0, y = 0;
    // Projects the collider's centre to a pixel, so the press goes through the real picking
    // instead of calling Clicked. The size given here has to match the run's screen, or the press
    // lands beside the tube.
    ASSERT_TRUE(camera->worldToScreen(tube.worldMatrix().transformPoint(box.center), 1080, 1920, x, y));
    Ball* top = b(0).GetLastBall();
    run.engine().pressPointer(x, y);
    frames(1);
    EXPECT_EQ(gm().ball.get(), top);
    EXPECT_FALSE(gm().isClickAvailable);
}

class MovesOnFourBuckets : public Moves {
protected:
    MovesOnFourBuckets() : Moves(1) {}
};

// Level 1: [1,1,1,2], [2,2,2,3], [3,3,3,1] and an empty bucket.
TEST_F(MovesOnFourBuckets, LiftingFromACompleteBucketUndoesItAndDroppingBackRedoesIt) {
    // Colour 2 goes to the empty bucket, then the 1 on top of the third bucket completes the first
    // as [1,1,1,1].
    lift(0);
    drop(3);
    lift(2);
    drop(0);
    ASSERT_TRUE(b(0).isDone);
    frames(33);
    lift(0);
    EXPECT_FALSE(b(0).isDone);
    drop(0);
    EXPECT_TRUE(b(0).isDone);
    EXPECT_FALSE(gm().isClickAvailable);  // shaking again
    EXPECT_FALSE(gm().levelEnded());
}

TEST_F(MovesOnFourBuckets, MixedColoursDoNotComplete) {
    lift(0);
    drop(3);
    lift(1);  // colour 3 onto [1,1,1]
    drop(0);
    EXPECT_EQ(run.colors(0), (std::vector<int32_t>{1, 1, 1, 3}));
    EXPECT_FALSE(b(0).isDone);
    // A full bucket of mixed colours starts no shake, so taps are accepted as soon as the ball
    // lands.
    EXPECT_TRUE(gm().isClickAvailable);
}

}  // namespace
}  // namespace bs::test
