// The first-run tutorial on the real scene: its timeline, the moves it makes, the finished board
// and the hand-over to the completion screen (whose own sequence is stubbed until it lands).
#include "game_test_support.h"

#include "platform/haptics.h"
#include "platform/widgets.h"
#include "presentation/tutorial_manager.h"

namespace bs::test {
namespace {

// Starts from a fresh store, on which the tutorial plays by itself. The helpers look the manager
// up again on each call, so they also hold after a scene reload. Times given to until() must rise,
// since it advances by the difference to the engine clock.
struct Tutorial : GameRun {
    Tutorial() : GameRun(freshStore()) {}
    TutorialManager& tm() { return *gm().UITutorial->getComponent<TutorialManager>(); }
    SceneObject& hand() { return *tm().hand; }
    std::string sprite() { return hand().getComponent<Image>()->sprite; }
    // A k other than 1 or 2 means the third bucket.
    Bucket& tutorialBucket(int k) { return *(k == 1 ? tm().bucket_1 : k == 2 ? tm().bucket_2 : tm().bucket_3); }
    std::vector<int32_t> tutorialColors(int k) {
        std::vector<int32_t> out;
        for (const auto& b : tutorialBucket(k).balls) out.push_back(b->color);
        return out;
    }
    // Runs until game time `t` (the tutorial started on the first frame).
    void until(float t) { host->advance(t - engine().time()); }
};

// Each event is sampled about 0.02 s before and after its time, a little more than one frame at 60
// frames a second, so an event that is early or late by a few frames fails.
TEST(TutorialTimeline, HandJumpsPressesAndMovesOnTime) {
    Tutorial run;
    const Vec3 rest = run.tm().points[0]->position();
    const Vec3 first = run.tm().points[1]->position();
    EXPECT_EQ(run.hand().position(), rest);
    EXPECT_TRUE(run.hand().activeSelf());
    EXPECT_FALSE(run.gm().isClickAvailable);

    run.until(1.28f);
    EXPECT_EQ(run.hand().position(), rest) << "no jump before 1.3 s";
    run.until(1.32f);
    EXPECT_EQ(run.hand().position(), first) << "the first jump at 1.3 s";
    run.until(1.42f);
    EXPECT_EQ(run.sprite(), "hand_pressed") << "pressing from 1.4 s";
    // The index runs one ahead of the finished actions: 1 before the first lift, 2 after it, 13
    // after the twelfth.
    EXPECT_EQ(run.tm().animation_index, 1);

    // Drops the pulses so far, so the exact comparison below covers only 1.42 s to 1.82 s.
    run.host->takeHaptics();
    run.until(1.82f);
    EXPECT_EQ(run.sprite(), "hand");
    EXPECT_EQ(run.tm().animation_index, 2);
    EXPECT_EQ(run.host->takeHaptics(), std::vector<std::string>{"Special_2"}) << "the first lift at 1.8 s";
    EXPECT_EQ(run.tutorialBucket(1).balls.size(), 4u) << "the lifted ball counts in its bucket until the lift ends";
    run.until(1.95f);
    EXPECT_EQ(run.tutorialBucket(1).balls.size(), 3u);
    EXPECT_EQ(run.tm().ball->position(), run.tutorialBucket(1).pick_point->position());

    run.until(18.28f);
    EXPECT_EQ(run.tm().animation_index, 12);
    run.until(18.32f);
    EXPECT_EQ(run.tm().animation_index, 13) << "the twelfth action at 18.3 s";
    run.until(18.98f);
    EXPECT_TRUE(run.gm().UITutorial->activeSelf());
    run.until(19.02f);
    EXPECT_FALSE(run.gm().UITutorial->activeSelf()) << "overlay hidden at 19.0 s";
    EXPECT_TRUE(run.logged("goto click done !"));
}

// 18.6 s lies between the twelfth action at 18.3 s and the hiding of the overlay at 19.0 s, so the
// level end is checked while the overlay is still up.
TEST(TutorialEnd, BoardFinishedAndCompletionScreenTakesOver) {
    Tutorial run;
    run.host->takeHaptics();
    run.until(18.6f);
    EXPECT_EQ(run.tutorialColors(1), std::vector<int32_t>{});
    // Compares with four copies of the bucket's own first colour: four balls, all alike, whichever
    // colour it is. at(0) throws on an empty bucket instead of reading past the end.
    EXPECT_EQ(run.tutorialColors(2), std::vector<int32_t>(4, run.tutorialColors(2).at(0)));
    EXPECT_EQ(run.tutorialColors(3), std::vector<int32_t>(4, run.tutorialColors(3).at(0)));
    EXPECT_TRUE(run.tutorialBucket(2).isDone);
    EXPECT_TRUE(run.tutorialBucket(3).isDone);
    EXPECT_TRUE(run.gm().levelEnded()) << "the ordinary level end ran";
    EXPECT_TRUE(run.engine().isInvoking(run.gm(), "_LevelFinished")) << "the completion screen comes next";
    EXPECT_EQ(run.gm().textNextLevel->text, "Let's Start Game :) ");
    EXPECT_EQ(run.gm().textNextLevel2->text, "Let's Start Game :) ");
    // The fallback -1 tells a missing key from a stored 0.
    EXPECT_EQ(run.store.read("level", -1), 0) << "the first level after the tutorial is level index 0";
    EXPECT_EQ(run.store.read("tutorial_done", 0), 1);

    // Six lifts, six landings, and the six lights of the level end.
    std::map<std::string, int> felt;
    for (const std::string& h : run.host->takeHaptics()) ++felt[h];
    // A name that was never felt reads as 0 here, because the map's operator[] creates it. Six
    // lifts and six landings make up the twelve actions of the timeline.
    EXPECT_EQ(felt["Special_2"], 6);
    EXPECT_EQ(felt["Special_1"], 6);
    EXPECT_EQ(felt["Light"], 6);
    // The completion screen that follows shows the greeting once: on its next-level button.
    run.until(21.0f);
    ASSERT_TRUE(run.gm().UiNextLevel->activeInHierarchy());
    int greetings = 0;
    // Both next-level labels hold the greeting, so only labels active in the hierarchy are
    // counted; each match adds 1.
    for (const TextLabel* label : run.engine().scene().findComponents<TextLabel>())
        greetings += label->object().activeInHierarchy() && label->text == "Let's Start Game :) ";
    EXPECT_EQ(greetings, 1);
    EXPECT_TRUE(run.errors().empty()) << run.errors().front().text;
}

// Uses GameRun directly because Tutorial takes no settings. The haptics are not cleared first, so
// a pulse at start-up would fail the test too.
TEST(TutorialEnd, SilentWithVibrationOffAndRunsTheSame) {
    auto prefs = freshStore();
    prefs["installed"] = 1;
    prefs["vibration"] = 0;
    GameRun run(prefs);
    run.host->advance(18.6f);
    EXPECT_TRUE(run.host->takeHaptics().empty());
    EXPECT_TRUE(run.gm().levelEnded());
}

TEST(TutorialEnd, PlayerTapsAreRefusedWhileItPlays) {
    Tutorial run;
    run.until(3.0f);
    const size_t before = run.tutorialBucket(3).balls.size();
    run.gm().Clicked(run.tutorialBucket(3));
    // Ten frames are long enough for a lift to end. A lifted ball still counts in its bucket until
    // then, so a size read at once would prove nothing.
    run.host->frames(10);
    EXPECT_FALSE(run.gm().isPicked);
    EXPECT_EQ(run.tutorialBucket(3).balls.size(), before);
}

TEST(TutorialRestart, AnInterruptedTutorialIsNotShownAgain) {
    Tutorial run;
    run.until(5);
    // Five seconds in, several actions are still to come, so the tutorial is left unfinished when
    // the scene loads again.
    run.engine().loadScene(0);
    run.host->frames(2);
    EXPECT_FALSE(run.gm().UITutorial->activeSelf());
    ASSERT_NE(run.level(), nullptr);
    EXPECT_EQ(run.gm().current_level, 0);
}

}  // namespace
}  // namespace bs::test
