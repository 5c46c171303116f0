// Real pixels of the test ads in the desktop window (Xvfb, software GL): a level solved by real
// taps ends under a full-screen interstitial with its close button, and closing it uncovers the
// completion screen with its next-level button.
#include <algorithm>
#include <string>
#include <vector>

#include "pixel_test_support.h"

namespace bs::test {
namespace {

// The ad's close button blue and its "Test Ad" badge yellow.
bool blue(const Hsv& c) { return c.s > 0.6f && c.v > 0.7f && hueNear(c.h, 211, 12); }
bool badgeYellow(const Hsv& c) { return c.s > 0.7f && c.v > 0.8f && hueNear(c.h, 43, 8); }

class AdPixels : public ScreenshotTest {
protected:
    AdPixels() : ScreenshotTest("ballsort_ad_pixels_", onFixtureLevels(BALLSORT_FIXTURE_LEVELS)) {}
};

// Fixture level index 4 is [1,1,1,2] [2,2,2,1] and an empty tube, solved in three moves; it is past
// the first levels that never get an interstitial and carries no rate prompt.
const std::vector<std::string> kSolvedLevel = {
    "pref installed 1", "pref tutorial_done 1", "pref level 4", "pref hasRated 0", "pref rewarded_percent_total 69",
    "ad fill on",       "launch",               "advance 0.5",  "tap #0",          "advance 0.2",
    "tap #2",           "advance 0.3",          "tap #1",       "advance 0.2",     "tap #0",
    "advance 0.9",      "tap #2",               "advance 0.2",  "tap #1",          "advance 1.5"};

TEST_F(AdPixels, InterstitialCoversTheCompletionScreenUntilClosed) {
    const Picture ad = screenshot("interstitial", kSolvedLevel);
    auto closedLines = kSolvedLevel;
    closedLines.insert(closedLines.end(), {"ad closed", "advance 3"});
    const Picture closed = screenshot("closed", closedLines);
    ASSERT_EQ(ad.width, kWidth);
    ASSERT_EQ(closed.width, kWidth);

    // The interstitial: its near-black backdrop over nearly all the window, the close button in the
    // lower part, the test badge in the top-left corner, and no next-level button showing through.
    EXPECT_GT(ad.count(0, kHeight, [](const Hsv& c) { return c.v < 0.12f; }), kWidth * kHeight * 7 / 10);
    int left = kWidth, right = -1;
    EXPECT_GT(ad.count(kHeight * 7 / 10, kHeight * 8 / 10, blue, &left, &right), 8000);
    EXPECT_NEAR((left + right) / 2, kWidth / 2, 10) << "the close button is centred";
    EXPECT_GT(ad.count(0, kHeight / 10, [](const Hsv& c) { return badgeYellow(c); }), 1500);
    EXPECT_LT(ad.count(0, kHeight, green), 200);

    // Closed: the completion screen beneath, its next-level button green in the lower part.
    EXPECT_GT(closed.count(kHeight * 3 / 4, kHeight * 7 / 8, green), 15000);
    EXPECT_LT(closed.count(kHeight * 7 / 10, kHeight * 8 / 10, blue), 500);
}

}  // namespace
}  // namespace bs::test
