// Real pixels of the first run: the desktop game draws the tutorial in an Xvfb window with software
// GL, and the hand must show over the tube it presses; then, on the first board the player plays,
// the first-move hand over the tube of that board's first move. Where the tubes are on screen comes
// from the same scene run headless in this process, at the same window size.
#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "app/game_manager.h"
#include "backends/boot/boot_game.h"
#include "backends/common/folder_assets.h"
#include "backends/headless/headless_host.h"
#include "board/bucket.h"
#include "board/level_manager.h"
#include "content/game_setup.h"
#include "platform/preference_store.h"
#include "platform/render_components.h"
#include "platform/scene.h"
#include "platform/widgets.h"
#include "pixel_test_support.h"

namespace bs {
namespace {

// The window the screenshots are taken in.
using test::kHeight;
using test::kWidth;

class Picture {
public:
    explicit Picture(const test::Picture& shot) : width_(shot.width), height_(shot.height), rgb_(shot.rgb) {}
    // Pixels of the hand's skin tone (a warm, pale cream) inside a box.
    int handPixels(int x0, int y0, int x1, int y1) const {
        int n = 0;
        for (int y = std::max(y0, 0); y < std::min(y1, height_); ++y)
            for (int x = std::max(x0, 0); x < std::min(x1, width_); ++x) {
                const unsigned char* p = &rgb_[(size_t(y) * size_t(width_) + size_t(x)) * 3];
                const int r = p[0], g = p[1], b = p[2];
                n += r > 215 && r >= g && g > b && r - b > 22 && r - b < 70;
            }
        return n;
    }

    // Share of the pixels inside a box darker than `luminance` (0..1).
    float darkShare(const Rect& r, float luminance) const {
        int dark = 0, total = 0;
        for (int y = std::max(int(r.y), 0); y < std::min(int(r.y + r.h), height_); ++y)
            for (int x = std::max(int(r.x), 0); x < std::min(int(r.x + r.w), width_); ++x, ++total) {
                const unsigned char* p = &rgb_[(size_t(y) * size_t(width_) + size_t(x)) * 3];
                dark += (0.2126f * p[0] + 0.7152f * p[1] + 0.0722f * p[2]) / 255 < luminance;
            }
        return total > 0 ? float(dark) / float(total) : 0;
    }

private:
    int width_ = 0, height_ = 0;
    std::vector<unsigned char> rgb_;
};

// Screen x of a tutorial tube's middle, `seconds` into a first run headless at the window's size.
struct TubeColumns {
    float bucket1 = -1, bucket3 = -1;
    std::string handSprite;
    Rect hint;  // the hint line's rectangle, empty when it is not shown
};

TubeColumns tubeColumns(float seconds) {
    HeadlessHost host;
    GameBoot boot;
    boot.seed = 1;
    boot.width = kWidth;
    boot.height = kHeight;
    bootGame(host.engine(), boot);
    host.advance(seconds);
    Scene& scene = host.engine().scene();
    const Camera* camera = scene.findComponent<Camera>();
    TubeColumns out;
    const auto column = [&](const std::string& name) {
        const SceneObject* tube = scene.find(name);
        float x = -1, y = -1;
        if (camera && tube) camera->worldToScreen(tube->position() + Vec3{0, 2, 0}, kWidth, kHeight, x, y);
        return x;
    };
    out.bucket1 = column("bucket_1");
    out.bucket3 = column("bucket_3");
    if (const SceneObject* hand = scene.find("Hand"))
        if (const Image* image = hand->getComponent<Image>()) out.handSprite = image->sprite;
    if (const SceneObject* hint = scene.find("TutorialHint"); hint && hint->activeInHierarchy())
        uiScreenRect(*hint, kWidth, kHeight, out.hint);
    return out;
}

class TutorialPixels : public test::ScreenshotTest {
protected:
    TutorialPixels() : ScreenshotTest("ballsort_tutorial_pixels_", "--after 0") {}

    // The first run's picture `seconds` after launch.
    Picture screenshot(const std::string& name, float seconds) {
        std::ostringstream advance;
        advance << "advance " << seconds;
        return Picture(ScreenshotTest::screenshot(name, {"launch", advance.str()}));
    }
};

TEST_F(TutorialPixels, HandShowsOverTheTubeItPresses) {
    // 1.65 s in, the hand presses bucket_1 (its first press, 1.4 to 1.8 s); at 1.2 s it still rests
    // below the board on the right.
    const TubeColumns tubes = tubeColumns(1.65f);
    ASSERT_EQ(tubes.handSprite, "hand_pressed");
    ASSERT_GT(tubes.bucket1, 0);
    const int x1 = int(tubes.bucket1), x3 = int(tubes.bucket3);
    // The column of a tube, from the top of the board to the floor.
    const auto column = [](const Picture& p, int x) { return p.handPixels(x - 70, 300, x + 70, 820); };

    const Picture resting = screenshot("resting", 1.2f);
    const Picture pressing = screenshot("pressing", 1.65f);
    EXPECT_LT(column(resting, x1), 40) << "no hand over bucket_1 before the first jump";
    EXPECT_GT(column(pressing, x1), 400) << "the hand over bucket_1 while it presses it";
    EXPECT_LT(column(pressing, x3), 40) << "and not over the tube on the other side";
}

// The hint stands on the near-white floor: its letters must be dark enough to read there, not a
// white that only a faint shadow outlines.
TEST_F(TutorialPixels, HintReadsAgainstTheFloor) {
    const TubeColumns layout = tubeColumns(1.2f);
    ASSERT_GT(layout.hint.w, 0) << "the hint shows in the first run";
    const Picture picture = screenshot("hint", 1.2f);
    const float ink = picture.darkShare(layout.hint, 0.35f);
    EXPECT_GT(ink, 0.04f) << "letters in dark ink";
    EXPECT_LT(ink, 0.5f) << "and letters, not a dark box";
}

// The first board after the tutorial (fixture level 1: [1,1,1,2] [2,2,2,3] [3,3,3,1] and an empty
// tube), with the hand-over due or already done.
std::vector<std::string> firstBoard(int handState) {
    return {"pref installed 1",      "pref tutorial_done 1", "pref level 1", "pref hasRated 1",
            "pref first_move_hand " + std::to_string(handState), "launch", "advance 0.6"};
}

// Screen x of the middles of the fixture level's tubes, headless at the window's size.
std::vector<float> fixtureTubeColumns(int level) {
    MemoryPreferenceStore store;
    for (const auto& [key, value] : std::vector<std::pair<std::string, int>>{
             {"installed", 1}, {"tutorial_done", 1}, {"level", level}, {"hasRated", 1}})
        store.write(key, value);
    HeadlessHost host(60, &store);
    GameBoot boot;
    boot.seed = 1;
    boot.width = kWidth;
    boot.height = kHeight;
    auto assets = std::make_shared<FolderAssets>(std::filesystem::path(BALLSORT_FIXTURE_LEVELS).parent_path());
    assets->mount("levels", BALLSORT_FIXTURE_LEVELS);
    boot.assets = assets;
    bootGame(host.engine(), boot);
    host.frames(2);
    Scene& scene = host.engine().scene();
    const Camera* camera = scene.findComponent<Camera>();
    std::vector<float> columns;
    const SceneObject* controller = scene.find("GameManager");
    const GameManager* gm = controller ? controller->getComponent<GameManager>() : nullptr;
    const LevelManager* board = gm ? gm->levelManager() : nullptr;
    for (const Ref<Bucket>& bucket : board ? board->buckets : std::vector<Ref<Bucket>>{}) {
        float x = -1, y = -1;
        if (camera && bucket) camera->worldToScreen(bucket->object().position() + Vec3{0, 2, 0}, kWidth, kHeight, x, y);
        columns.push_back(x);
    }
    return columns;
}

class FirstMoveHandPixels : public test::ScreenshotTest {
protected:
    FirstMoveHandPixels() : ScreenshotTest("ballsort_first_move_hand_pixels_", onFixtureLevels(BALLSORT_FIXTURE_LEVELS)) {}
};

TEST_F(FirstMoveHandPixels, ShowsOverTheFirstMovesTubeUntilThatMoveIsMade) {
    const std::vector<float> tubes = fixtureTubeColumns(1);
    ASSERT_EQ(tubes.size(), 4u);
    const Picture due(screenshot("due", firstBoard(1)));
    const Picture done(screenshot("done", firstBoard(2)));
    // Cream pixels the hand adds to a tube's column (an orange ball's highlight is cream too, in both).
    const auto added = [&](float x) {
        const auto column = [x](const Picture& p) { return p.handPixels(int(x) - 45, 250, int(x) + 45, 880); };
        return column(due) - column(done);
    };
    // The first move of its shortest solution lifts from the second tube.
    EXPECT_GT(added(tubes[1]), 400) << "the hand over the source tube";
    for (size_t other : {size_t(0), size_t(2), size_t(3)}) EXPECT_LT(std::abs(added(tubes[other])), 40) << "tube " << other;
}

}  // namespace
}  // namespace bs
