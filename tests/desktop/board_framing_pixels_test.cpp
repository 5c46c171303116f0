// Real pixels of the board's framing and of the colour-blind symbols. The board of the last level
// (two rows of seven) and of the first (one row) fills the free part of the screen, between the
// controls along the top and the banner's strip, on a 1:2 portrait window and a 16:9 landscape
// one, with its outer tubes upright. With the symbols switched on, every colour's ball shows its
// own symbol: grey-scaled, the symbols of the twelve colours differ pairwise in shape; switched off
// again, the balls look exactly as they did before.
#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "board/ball.h"
#include "board/bucket.h"
#include "content/bucket_layout.h"
#include "content/board_camera_rig.h"
#include "platform/preference_store.h"
#include "platform/render_components.h"
#include "platform/scene.h"
#include "pixel_test_support.h"
#include "simulator.h"

namespace bs {
namespace {

using test::Hsv;
using test::Picture;

const std::vector<std::string> kLastLevel = {"pref installed 1", "pref tutorial_done 1", "pref level 599"};
const std::vector<std::string> kFirstLevel = {"pref installed 1", "pref tutorial_done 1", "pref level 0"};

// The level run headless at a window's size, as the game in the window runs it.
class HeadlessLevel {
public:
    HeadlessLevel(const std::vector<std::string>& lines, int width, int height) {
        sim::SimOptions options;
        options.seed = 1;
        options.width = width;
        options.height = height;
        simulator_ = std::make_unique<sim::Simulator>(options, store_);
        std::string script;
        for (const auto& l : lines) script += l + "\n";
        std::istringstream in(script + "launch\nadvance 0.5\n");
        std::ostringstream out, err;
        ok = simulator_->run(in, out, err) == 0;
        if (!ok) ADD_FAILURE() << err.str();
    }
    Scene& scene() { return simulator_->engine()->scene(); }
    content::FreeArea freeArea(int width, int height) {
        Scene& s = scene();
        const SceneObject* tutorial = s.findIncludingInactive("UITutorial");
        return content::playFreeArea(s.findIncludingInactive("Canvas"), s.findIncludingInactive("AdBanner"), tutorial,
                                     width, height);
    }
    // The screen rows of the middles of the second and the bottom slot of the front row's outer
    // tubes (both tubes give the same rows).
    bool frontRows(int width, int height, float& upper, float& lower) {
        const Camera* camera = scene().findComponent<Camera>();
        const Bucket* outer = nullptr;
        for (Bucket* b : scene().findComponents<Bucket>()) {
            const Vec3 p = b->object().position();
            if (!outer || p.z > outer->object().position().z + 0.5f ||
                (std::fabs(p.z - outer->object().position().z) < 0.5f && p.x < outer->object().position().x))
                outer = b;
        }
        float x = 0;
        return camera && outer &&
               camera->worldToScreen(outer->object().position() + content::slotPoint(1), width, height, x, upper) &&
               camera->worldToScreen(outer->object().position() + content::slotPoint(3), width, height, x, lower);
    }
    // One ball of each colour id, with where its middle shows and its radius on the screen.
    struct Seen {
        float x = 0, y = 0, radius = 0;
        bool found = false;
    };
    std::vector<Seen> oneBallOfEachColour(int width, int height) {
        std::vector<Seen> out(13);
        const Camera* camera = scene().findComponent<Camera>();
        for (Ball* b : scene().findComponents<Ball>()) {
            Seen seen;
            const Vec3 centre = b->object().position();
            float edgeX = 0, edgeY = 0;
            if (!camera || b->color < 1 || b->color > 12 ||
                !camera->worldToScreen(centre, width, height, seen.x, seen.y) ||
                !camera->worldToScreen(centre + Vec3{content::kBallScale * 0.5f, 0, 0}, width, height, edgeX, edgeY))
                continue;
            seen.radius = std::hypot(edgeX - seen.x, edgeY - seen.y);
            seen.found = true;
            // The highest ball of a colour on the screen: the fewest others in front of it.
            if (!out[size_t(b->color)].found || seen.y < out[size_t(b->color)].y) out[size_t(b->color)] = seen;
        }
        return out;
    }
    bool ok = false;

private:
    MemoryPreferenceStore store_;
    std::unique_ptr<sim::Simulator> simulator_;
};

bool islandWhite(const Hsv& c) { return c.v > 0.85f && c.s < 0.2f; }
// A ball's colour. The glass is left out: the shore's fade from the white island into the water
// passes through the same pale blues.
bool ballPixel(const Hsv& c) { return c.s > 0.45f && c.v > 0.2f; }

struct Box {
    int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
    bool empty() const { return x1 < x0; }
};

// The balls' pixels in rows [y0, y1), those standing on the island: between the row's first and
// last white floor pixel (the water round the island shares the balls' blues). `leftmost` and
// `rightmost` get each row's outermost ball pixel (-1 where there is none).
Box ballBox(const Picture& p, int y0, int y1, std::vector<int>& leftmost, std::vector<int>& rightmost) {
    Box box;
    leftmost.assign(size_t(p.height), -1);
    rightmost.assign(size_t(p.height), -1);
    for (int y = std::max(0, y0); y < std::min(p.height, y1); ++y) {
        int first = -1, last = -1;
        for (int x = 0; x < p.width; ++x)
            if (islandWhite(p.at(x, y))) {
                if (first < 0) first = x;
                last = x;
            }
        for (int x = first + 1; first >= 0 && x < last; ++x) {
            if (!ballPixel(p.at(x, y))) continue;
            box.x0 = std::min(box.x0, x), box.x1 = std::max(box.x1, x);
            box.y0 = std::min(box.y0, y), box.y1 = std::max(box.y1, y);
            if (leftmost[size_t(y)] < 0) leftmost[size_t(y)] = x;
            rightmost[size_t(y)] = x;
        }
    }
    return box;
}

// A tube's glass or a ball over the floor: what the board's outline is made of.
bool boardPixel(const Hsv& c) {
    return ballPixel(c) || (c.s > 0.14f && c.s < 0.45f && c.v > 0.7f && test::hueNear(c.h, 210, 30));
}

// The outermost board pixels of row y on the island: the left and right edges of the outer tubes.
bool rowEdges(const Picture& p, int y, int& left, int& right) {
    int first = -1, last = -1;
    for (int x = 0; x < p.width; ++x)
        if (islandWhite(p.at(x, y))) {
            if (first < 0) first = x;
            last = x;
        }
    left = right = -1;
    for (int x = first + 1; first >= 0 && x < last; ++x)
        if (boardPixel(p.at(x, y))) {
            if (left < 0) left = x;
            right = x;
        }
    return left >= 0;
}

// How far the outer tubes' sides lean from upright between rows a and b, in degrees: the larger
// of the left and the right side.
float tubeLean(const Picture& p, int a, int b) {
    int leftA = 0, rightA = 0, leftB = 0, rightB = 0;
    if (b <= a || !rowEdges(p, a, leftA, rightA) || !rowEdges(p, b, leftB, rightB)) return 90;
    const float dy = float(b - a);
    return std::max(std::atan2(std::fabs(float(leftA - leftB)), dy), std::atan2(std::fabs(float(rightA - rightB)), dy)) *
           57.29578f;
}

class FramingPixels : public test::ScreenshotTest {
protected:
    FramingPixels() : ScreenshotTest("ballsort_framing_pixels_", "--after 0.5") {}
    // The window's picture at `width` x `height`, with the script `lines`.
    Picture shot(const std::string& name, std::vector<std::string> lines, int width, int height) {
        lines.push_back("launch");
        return screenshotAt(name, lines, width, height);
    }
};

TEST_F(FramingPixels, TheBoardFillsTheFreeAreaUprightAtOneToTwoAndSixteenToNine) {
    struct Case {
        const char* name;
        const std::vector<std::string>* level;
        int width, height;
    };
    const Case cases[] = {{"last_1x2", &kLastLevel, 480, 960},
                          {"last_16x9", &kLastLevel, 960, 540},
                          {"first_1x2", &kFirstLevel, 480, 960},
                          {"first_16x9", &kFirstLevel, 960, 540}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HeadlessLevel level(*c.level, c.width, c.height);
        ASSERT_TRUE(level.ok);
        const content::FreeArea area = level.freeArea(c.width, c.height);
        ASSERT_GT(area.bottom - area.top, c.height / 2.0f) << "a free area of at least half the screen";

        const Picture picture = shot(c.name, *c.level, c.width, c.height);
        ASSERT_EQ(picture.width, c.width);
        std::vector<int> left, right;
        const Box balls = ballBox(picture, int(area.top), int(area.bottom), left, right);
        ASSERT_FALSE(balls.empty()) << "the balls show";
        EXPECT_LT(balls.y1, int(area.bottom) - 2) << "clear of the banner's strip";
        // As large as it fits: across the screen (the board is centred; its leftmost tube is
        // filled on both levels) or down the free area, less the room a lifted ball needs above
        // the tubes and the tubes' glass round the balls.
        const float across = 2 * (float(c.width) / 2 - float(balls.x0)) / float(c.width);
        const float down = float(balls.y1 - balls.y0 + 1) / (area.bottom - area.top);
        EXPECT_TRUE(across > 0.8f || down > 0.55f) << "the board covers " << across << " of the width and " << down
                                                    << " of the free height";
        // The outer tubes stand upright: their sides over the front row's three lower slots.
        float upper = 0, lower = 0;
        ASSERT_TRUE(level.frontRows(c.width, c.height, upper, lower));
        EXPECT_LE(tubeLean(picture, int(std::lround(upper)), int(std::lround(lower))), 4.5f);
    }
}

// A ball's symbol as the player sees it, grey-scaled: on a grid over the middle of the ball, the
// cells whose grey differs clearly between the picture with symbols and the one without.
constexpr int kGrid = 20;
std::vector<bool> symbolMask(const Picture& with, const Picture& without, float x, float y, float radius) {
    const auto grey = [](const Picture& p, int px, int py) {
        const unsigned char* c = &p.rgb[(size_t(py) * size_t(p.width) + size_t(px)) * 3];
        return 0.299f * c[0] + 0.587f * c[1] + 0.114f * c[2];
    };
    std::vector<bool> mask;
    for (int j = 0; j < kGrid; ++j)
        for (int i = 0; i < kGrid; ++i) {
            const int px = int(std::lround(x + (float(i) / (kGrid - 1) * 1.3f - 0.65f) * radius));
            const int py = int(std::lround(y + (float(j) / (kGrid - 1) * 1.3f - 0.65f) * radius));
            mask.push_back(px >= 0 && py >= 0 && px < with.width && py < with.height &&
                           std::fabs(grey(with, px, py) - grey(without, px, py)) > 40);
        }
    return mask;
}

TEST_F(FramingPixels, WithSymbolsOnTheTwelveColoursOfTheLastLevelShowTwelveDifferentShapes) {
    constexpr int kPhoneWidth = 390, kPhoneHeight = 844;
    HeadlessLevel level(kLastLevel, kPhoneWidth, kPhoneHeight);
    ASSERT_TRUE(level.ok);
    const auto balls = level.oneBallOfEachColour(kPhoneWidth, kPhoneHeight);

    auto on = kLastLevel;
    on.push_back("pref symbols_on 1");
    const Picture without = shot("symbols_off", kLastLevel, kPhoneWidth, kPhoneHeight);
    const Picture with = shot("symbols_on", on, kPhoneWidth, kPhoneHeight);
    ASSERT_EQ(with.width, kPhoneWidth);
    ASSERT_EQ(without.width, kPhoneWidth);

    std::vector<std::vector<bool>> masks(13);
    for (int id = 1; id <= 12; ++id) {
        SCOPED_TRACE(testing::Message() << "colour " << id);
        const auto& b = balls[size_t(id)];
        ASSERT_TRUE(b.found);
        ASSERT_GT(b.radius, 8) << "a ball big enough to carry a symbol";
        masks[size_t(id)] = symbolMask(with, without, b.x, b.y, b.radius);
        const int inked = int(std::count(masks[size_t(id)].begin(), masks[size_t(id)].end(), true));
        EXPECT_GT(inked, kGrid * kGrid / 12) << "the symbol shows";
    }
    for (int a = 1; a <= 12; ++a)
        for (int b = a + 1; b <= 12; ++b) {
            int differ = 0, either = 0;
            for (size_t k = 0; k < masks[size_t(a)].size(); ++k) {
                differ += masks[size_t(a)][k] != masks[size_t(b)][k];
                either += masks[size_t(a)][k] || masks[size_t(b)][k];
            }
            EXPECT_GT(differ * 4, either) << "colours " << a << " and " << b << " carry shapes too alike";
        }
}

// Switched on and off again on the settings screen, the balls look exactly as they did before.
TEST_F(FramingPixels, SymbolsSwitchedOffLeaveTheBallsAsTheyWere) {
    HeadlessLevel level(kFirstLevel, test::kWidth, test::kHeight);
    ASSERT_TRUE(level.ok);
    const auto balls = level.oneBallOfEachColour(test::kWidth, test::kHeight);
    auto toggled = kFirstLevel;
    toggled.insert(toggled.end(), {"launch", "frames 2", "press SettingsButton", "frames 1", "press symbolsToggle",
                                   "frames 1", "press symbolsToggle", "frames 1", "press SettingsClose", "frames 2"});
    const Picture before = shot("never_on", kFirstLevel, test::kWidth, test::kHeight);
    const Picture after = screenshotAt("on_then_off", toggled, test::kWidth, test::kHeight);
    ASSERT_EQ(before.width, test::kWidth);
    ASSERT_EQ(after.width, test::kWidth);
    int compared = 0;
    for (const auto& b : balls) {
        if (!b.found) continue;
        ++compared;
        int worst = 0;
        for (int dy = -int(b.radius * 0.7f); dy <= int(b.radius * 0.7f); ++dy)
            for (int dx = -int(b.radius * 0.7f); dx <= int(b.radius * 0.7f); ++dx) {
                const size_t at = (size_t(std::lround(b.y) + dy) * size_t(before.width) + size_t(std::lround(b.x) + dx)) * 3;
                for (size_t ch = 0; ch < 3; ++ch) worst = std::max(worst, std::abs(int(before.rgb[at + ch]) - int(after.rgb[at + ch])));
            }
        EXPECT_LE(worst, 1) << "a ball at " << b.x << ", " << b.y;
    }
    EXPECT_GE(compared, 2);
}

}  // namespace
}  // namespace bs
