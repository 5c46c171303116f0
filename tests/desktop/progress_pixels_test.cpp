// Real pixels of the progress screens: the desktop game draws them in an Xvfb window with software
// GL from a script. The completion screen after a level solved by real taps (its reward bar filled
// to the level's share, its next-level button), and a ball theme chosen on the themes screen
// changing the silhouette of the balls on the board.
#include <algorithm>
#include <string>
#include <vector>

#include "pixel_test_support.h"

namespace bs::test {
namespace {

// The reward bar's gold, as the completion screen authors it.
bool gold(const Hsv& c) { return c.s > 0.7f && c.v > 0.8f && hueNear(c.h, 42, 10); }

class ProgressPixels : public ScreenshotTest {
protected:
    ProgressPixels() : ScreenshotTest("ballsort_progress_pixels_", onFixtureLevels(BALLSORT_FIXTURE_LEVELS)) {}
};

// The first fixture level, [1,1,1,2] [2,2,2,1] and an empty tube, solved in three moves.
const std::vector<std::string> kSolvedFirstLevel = {
    "pref installed 1", "pref tutorial_done 1", "pref level 0", "pref hasRated 1", "launch", "frames 1",
    "tap #0",           "advance 0.2",          "tap #2",       "advance 0.3",     "tap #1", "advance 0.2",
    "tap #0",           "advance 0.9",          "tap #2",       "advance 0.2",     "tap #1", "advance 0.2"};

TEST_F(ProgressPixels, CompletionScreenShowsAfterASolvedLevel) {
    auto playing = kSolvedFirstLevel;
    playing.resize(playing.size() - 4);  // one move short of the end
    const Picture before = screenshot("one_move_short", playing);
    auto solved = kSolvedFirstLevel;
    solved.push_back("advance 3");
    const Picture after = screenshot("solved", solved);
    ASSERT_EQ(after.width, kWidth);
    ASSERT_EQ(before.width, kWidth);

    // The screen is a card over the solved board: below the card the board shows through, dimmed.
    // The white floor is gone from there, and the red balls of the first tube are still red, only
    // darker than while the level was played.
    const int boardTop = kHeight * 52 / 100, boardBottom = kHeight * 3 / 4;
    const auto bright = [](const Hsv& c) { return c.v > 0.85f && c.s < 0.2f; };
    EXPECT_GT(before.count(boardTop, boardBottom, bright), kWidth * (boardBottom - boardTop) / 3) << "the floor, in play";
    EXPECT_LT(after.count(boardTop, boardBottom, bright), kWidth * (boardBottom - boardTop) / 50) << "dimmed";
    const auto red = [](const Hsv& c) { return c.s > 0.45f && c.v > 0.12f && hueNear(c.h, 357, 12); };
    const auto meanValue = [&](const Picture& p) {
        double sum = 0;
        int n = 0;
        for (int y = boardTop; y < boardBottom; ++y)
            for (int x = 0; x < kWidth / 2; ++x)
                if (const Hsv c = p.at(x, y); red(c)) sum += c.v, ++n;
        return std::pair<int, double>{n, n ? sum / n : 0};
    };
    const auto [redBefore, valueBefore] = meanValue(before);
    const auto [redAfter, valueAfter] = meanValue(after);
    EXPECT_GT(redAfter, 3000) << "the solved tube's balls show behind the screen";
    EXPECT_GT(redBefore, 3000);
    EXPECT_LT(valueAfter, valueBefore * 0.75) << "and are dimmed";
    // The board's colours celebrate on the card: a row of its balls above the caption, red among them.
    EXPECT_GT(after.count(kHeight * 57 / 1000, kHeight * 13 / 100, red), 400);
    EXPECT_LT(before.count(kHeight * 57 / 1000, kHeight * 13 / 100, red), 60);

    // The reward bar, filled to 18 %: gold from the track's left end over about a fifth of it (the
    // gift star at its right end is gold too, and left out).
    const float scale = float(kWidth) / 1080;
    const int trackLeft = int(kWidth / 2 - (40 + 350) * scale), trackRight = int(kWidth / 2 + (350 - 40) * scale);
    const int barRow = int(kHeight * 0.39f);
    int left = kWidth, right = -1;
    for (int y = barRow - 10; y < barRow + 10; ++y)
        for (int x = trackLeft - 5; x < trackRight; ++x)
            if (gold(after.at(x, y))) left = std::min(left, x), right = std::max(right, x);
    ASSERT_GE(right, 0) << "the bar's fill shows";
    EXPECT_NEAR(float(right - trackLeft) / float(trackRight - trackLeft), 0.18f, 0.05f) << "from " << left << " to " << right;
    EXPECT_LT(left - trackLeft, 8) << "from the track's left end";

    // The next-level button, green, in the lower part; none of it while the level was being played.
    EXPECT_GT(after.count(kHeight * 3 / 4, kHeight * 7 / 8, green), 15000);
    EXPECT_LT(before.count(kHeight * 3 / 4, kHeight * 7 / 8, green), 200);
}

// How much of its bounding box a ball colour's silhouette fills in the rows [y0, y1): a sphere
// about pi/4, a cube nearly all.
float silhouetteFill(const Picture& p, int y0, int y1, float hue) {
    const auto match = [hue](const Hsv& c) { return c.s > 0.45f && c.v > 0.2f && hueNear(c.h, hue, 12); };
    int x0 = p.width, x1 = -1, top = -1, bottom = -1;
    long spans = 0;
    for (int y = y0; y < y1; ++y) {
        int l = -1, r = -1;
        for (int x = 0; x < p.width; ++x)
            if (match(p.at(x, y))) {
                if (l < 0) l = x;
                r = x;
            }
        if (l < 0) continue;
        if (top < 0) top = y;
        bottom = y;
        x0 = std::min(x0, l), x1 = std::max(x1, r);
        spans += r - l + 1;
    }
    if (top < 0) return 0;
    return float(spans) / float((x1 - x0 + 1) * (bottom - top + 1));
}

TEST_F(ProgressPixels, ThemeChosenOnTheThemesScreenChangesTheSilhouettes) {
    // The first fixture bucket's top ball is colour 2; lifted, it stands alone above the tubes.
    const std::vector<std::string> start = {"pref installed 1", "pref tutorial_done 1", "pref level 0",
                                            "pref ball_1 1", "launch", "frames 1"};
    auto sphere = start;
    sphere.insert(sphere.end(), {"tap #0", "advance 0.3"});
    auto cube = start;
    cube.insert(cube.end(), {"press themesButton", "advance 0.3", "press BallButton_1", "press closeThemesButton",
                             "advance 0.3", "tap #0", "advance 0.3"});
    const Picture round = screenshot("sphere", sphere), square = screenshot("cube", cube);
    ASSERT_EQ(round.width, kWidth);
    ASSERT_EQ(square.width, kWidth);
    // Colour 2 (orange) above the stacks: the lifted ball only.
    const int y0 = kHeight / 3, y1 = kHeight * 11 / 20;
    const float roundFill = silhouetteFill(round, y0, y1, 30), squareFill = silhouetteFill(square, y0, y1, 30);
    EXPECT_GT(roundFill, 0.65f);
    EXPECT_LT(roundFill, 0.86f);
    EXPECT_GT(squareFill, 0.88f) << "a cube after the theme change (sphere " << roundFill << ")";
}

}  // namespace
}  // namespace bs::test
