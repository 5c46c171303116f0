// The completion screen as a card over the solved board, and the celebration in the board's own
// colours: the board stays built and drawn behind a dimming backdrop that takes every press, the
// card's row of the board's balls hops and comes to rest, the confetti takes the board's colours,
// and a completed tube wears a cap in its colour while it is complete. On fixture level 0:
// [1,1,1,2] [2,2,2,1] and an empty tube, solved by 0->2, 1->0, 2->1.
#include <set>

#include "backends/script/bucket_tap.h"
#include "content/completion_celebration.h"
#include "content/confetti.h"
#include "platform/render_components.h"
#include "presentation/board_colours.h"
#include "presentation/completed_tube_caps.h"
#include "progress_test_support.h"

namespace bs::test {
namespace {

void solve(GameRun& run) {
    for (const auto& [from, to] : {std::pair<size_t, size_t>{0, 2}, {1, 0}, {2, 1}}) {
        run.move(from, to);
        run.host->advance(0.6f);  // a completed tube's bounce
    }
}

std::set<std::vector<float>> asSet(const std::vector<Color>& colours) {
    std::set<std::vector<float>> out;
    for (const Color& c : colours) out.insert({c.r, c.g, c.b, c.a});
    return out;
}

content::CompletionBalls& rowOf(GameRun& run) {
    return *run.engine().scene().find("completionBalls")->getComponent<content::CompletionBalls>();
}
CompletedTubeCaps& capsOf(GameRun& run) {
    return *run.engine().scene().find("completedTubeCaps")->getComponent<CompletedTubeCaps>();
}

TEST(CompletionPanel, DimsTheSolvedBoardAndKeepsEveryPressFromIt) {
    GameRun run(installedStore(0));
    solve(run);
    ASSERT_TRUE(run.gm().levelEnded());
    run.host->advance(1.0f);
    ASSERT_TRUE(shown(run.gm().UiNextLevel));

    // The board is still there and drawn; the backdrop over it lets it through, darkened.
    const Image& dim = *run.gm().UiNextLevel->getComponent<Image>();
    EXPECT_GT(dim.color.a, 0.35f);
    EXPECT_LT(dim.color.a, 0.85f);
    EXPECT_TRUE(dim.blocksPresses);
    ASSERT_TRUE(run.level());
    EXPECT_TRUE(run.level()->object().activeInHierarchy());

    // The card holds the caption, the results and the bar; the board shows below it, over the
    // next-level button.
    const int w = run.engine().screenWidth(), h = run.engine().screenHeight();
    const auto rectOf = [&](const char* name) {
        Rect r;
        const SceneObject* o = run.engine().scene().find(name);
        EXPECT_TRUE(o && uiScreenRect(*o, w, h, r)) << name;
        return r;
    };
    const Rect card = rectOf("completionCard");
    for (const char* inside : {"completionBalls", "LevelStringEndUI", "completionMovesText", "RewardBar",
                               "finish_rewarded_coin_text"}) {
        const Rect r = rectOf(inside);
        EXPECT_TRUE(r.y >= card.y && r.y + r.h <= card.y + card.h) << inside;
    }
    EXPECT_GT(rectOf("NextLevelCaption").y - (card.y + card.h), h / 5) << "room for the board between";

    // A press where the screen shows a tube goes to the backdrop, not to the board.
    const Camera* camera = run.engine().scene().findComponent<Camera>();
    ASSERT_TRUE(camera);
    run.host->advance(3.0f);  // the bar and its pulses are done
    run.host->takeHaptics();
    for (size_t i = 0; i < 3; ++i) {
        float x = -1, y = -1;
        camera->worldToScreen(run.bucket(i).object().position() + Vec3{0, 1, 0}, run.engine().screenWidth(),
                              run.engine().screenHeight(), x, y);
        EXPECT_TRUE(script::uiTakesPress(run.engine(), x, y)) << "tube " << i;
        run.engine().pressPointer(x, y);
        run.host->frames(1);
        run.engine().releasePointer(x, y);
        run.host->advance(0.3f);
        EXPECT_FALSE(run.gm().isPicked) << "tube " << i;
    }
    EXPECT_EQ(run.host->takeHaptics(), std::vector<std::string>{}) << "no lift";
    EXPECT_EQ(run.colors(0), (std::vector<int32_t>{1, 1, 1, 1}));
}

TEST(CompletionPanel, TheBoardsBallsHopInTheirColoursThenRest) {
    GameRun run(installedStore(0));
    solve(run);
    run.host->advance(0.7f);  // the screen has just opened
    ASSERT_TRUE(shown(run.gm().UiNextLevel));
    content::CompletionBalls& row = rowOf(run);
    ASSERT_EQ(row.shown(), 2) << "two colours on the board";
    std::vector<Color> shownColours;
    for (int i = 0; i < row.shown(); ++i) shownColours.push_back(row.balls[size_t(i)]->getComponent<Image>()->color);
    EXPECT_EQ(asSet(shownColours), asSet(ballColoursOf(*run.level())));
    EXPECT_EQ(asSet(shownColours), asSet({drawnColour(*run.bucket(0).balls[0]), drawnColour(*run.bucket(1).balls[0])}));
    for (size_t i = size_t(row.shown()); i < row.balls.size(); ++i) EXPECT_FALSE(row.balls[i]->activeSelf());

    const auto height = [&](int i) { return row.balls[size_t(i)]->getComponent<UiRect>()->offsetMin.y; };
    const float rest = -row.size / 2;  // the top edge of a ball in its place
    float highest = rest;
    for (int f = 0; f < 30; ++f, run.host->frames(1)) highest = std::min(highest, height(0));
    EXPECT_LT(highest, rest - row.hop * 0.8f) << "it hops";
    run.host->advance(2.0f);
    EXPECT_FLOAT_EQ(height(0), rest) << "and rests";
    EXPECT_FLOAT_EQ(height(1), rest);
    EXPECT_EQ(run.engine().tweens().runningWithKey("CompletionBallHop0"), 0u) << "nothing left animating";
}

TEST(CompletionPanel, ConfettiInTheBoardsColours) {
    GameRun run(installedStore(0));
    solve(run);
    const auto& confetti = *run.gm().particles->getComponent<content::ConfettiBurst>();
    auto expected = ballColoursOf(*run.level());
    expected.push_back({1, 1, 1, 1});
    EXPECT_EQ(asSet(confetti.palette()), asSet(expected));
    EXPECT_GT(confetti.alive(), 0u);
}

TEST(CompletedTube, WearsACapInItsColourWhileComplete) {
    GameRun run(installedStore(0));
    run.move(0, 2);
    run.move(1, 0);  // tube 0 now holds four of colour 1
    ASSERT_TRUE(run.bucket(0).isDone);
    SceneObject* cap = capsOf(run).capOf(run.bucket(0));
    ASSERT_TRUE(cap);
    EXPECT_TRUE(cap->activeInHierarchy());
    EXPECT_EQ(cap->parent(), &run.bucket(0).object()) << "it rides the tube's bounce";
    EXPECT_EQ(cap->getComponent<MeshRenderer>()->material, run.bucket(0).balls[0]->mr->material);
    EXPECT_EQ(capsOf(run).capOf(run.bucket(1)), nullptr);
    run.host->advance(0.6f);
    EXPECT_EQ(cap->localScale(), capsOf(run).capScale);

    // Taken apart, it loses the cap; completed again, it wears it again.
    run.tap(0);
    run.host->advance(0.15f);
    ASSERT_TRUE(run.gm().isPicked);
    EXPECT_FALSE(cap->activeInHierarchy());
    run.tap(0);
    run.host->advance(0.6f);
    EXPECT_TRUE(cap->activeInHierarchy());
}

}  // namespace
}  // namespace bs::test
