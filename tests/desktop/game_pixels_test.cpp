// Real pixels of the real game: the desktop binary draws the first level in an Xvfb window with
// software GL and saves scripted screenshots; the checks look at coloured regions (ball colours by
// hue, the glass tint, a lifted ball's silhouette) rather than comparing against stored images.
// Which bucket to tap and which colour to look for come from the level itself, read through the
// same script runner in this process.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "board/ball.h"
#include "content/assets.h"
#include "content/asset_registration.h"
#include "platform/preference_store.h"
#include "platform/render_components.h"
#include "platform/scene.h"
#include "pixel_test_support.h"
#include "simulator.h"

namespace bs {
namespace {

// The window the screenshots are taken in.
using test::kHeight;
using test::kWidth;

// Hue in degrees (0..360), saturation and value in 0..1.
struct Hsv {
    float h = 0, s = 0, v = 0;
};

Hsv toHsv(float r, float g, float b) {
    const float mx = std::max({r, g, b}), mn = std::min({r, g, b}), d = mx - mn;
    Hsv out;
    out.v = mx;
    out.s = mx > 0 ? d / mx : 0;
    if (d <= 1e-6f) return out;
    if (mx == r) out.h = 60 * std::fmod((g - b) / d + 6, 6.0f);
    else if (mx == g) out.h = 60 * ((b - r) / d + 2);
    else out.h = 60 * ((r - g) / d + 4);
    return out;
}

float hueDistance(float a, float b) {
    const float d = std::fabs(a - b);
    return std::min(d, 360 - d);
}

// Lighting, glass and tone mapping move a ball's brightness and saturation but keep its hue, so a
// chromatic ball colour is found by hue among clearly saturated pixels.
struct BallColour {
    int id = 0;
    Hsv hsv;
    bool chromatic() const { return hsv.s > 0.5f; }
    bool matches(const Hsv& seen) const { return seen.s > 0.45f && seen.v > 0.2f && hueDistance(seen.h, hsv.h) < 12; }
};

BallColour ballColour(int id) {
    Resources resources;
    content::registerMaterials(resources);
    const MaterialPtr material = resources.material(content::ballColorMaterialNames().at(size_t(id - 1)));
    const Color c = material ? material->color("_Color") : Color{};
    return {id, toHsv(c.r, c.g, c.b)};
}

struct Box {
    int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;  // inclusive
    bool empty() const { return x1 < x0; }
    void add(int x, int y) { x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y); }
};

class Picture {
public:
    explicit Picture(const test::Picture& shot) : width_(shot.width), height_(shot.height), rgb_(shot.rgb) {}
    int width() const { return width_; }
    int height() const { return height_; }
    Hsv hsv(int x, int y) const {
        const unsigned char* p = &rgb_[(size_t(y) * size_t(width_) + size_t(x)) * 3];
        return toHsv(p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f);
    }
    // Mean colour (channels 0..1) of the 5 x 5 pixels round (x, y).
    Color around(float x, float y) const {
        Color sum{0, 0, 0, 1};
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx) {
                const int px = std::clamp(int(std::lround(x)) + dx, 0, width_ - 1);
                const int py = std::clamp(int(std::lround(y)) + dy, 0, height_ - 1);
                const unsigned char* p = &rgb_[(size_t(py) * size_t(width_) + size_t(px)) * 3];
                sum = {sum.r + p[0] / 255.0f / 25, sum.g + p[1] / 255.0f / 25, sum.b + p[2] / 255.0f / 25, 1};
            }
        return sum;
    }

    // Pixels of `colour` in rows [y0, y1), with their bounding box.
    int count(const BallColour& colour, int y0, int y1, Box* box = nullptr) const {
        int n = 0;
        for (int y = std::max(y0, 0); y < std::min(y1, height_); ++y)
            for (int x = 0; x < width_; ++x)
                if (colour.matches(hsv(x, y))) {
                    ++n;
                    if (box) box->add(x, y);
                }
        return n;
    }

    // The top of the floor the board stands on: the first row of a long run of rows that are bright
    // and nearly white from edge to edge (the water round the island is saturated blue, and shows
    // beside its rounded corners).
    int floorTop() const {
        int run = 0;
        for (int y = 0; y < height_; ++y) {
            run = whiteRow(y) ? run + 1 : 0;
            if (run == 40) return y - 39;
        }
        return -1;
    }
    // One past the last such row in front of the board: the water in front of the island is blue
    // like the balls.
    int floorBottom() const {
        int run = 0;
        for (int y = height_ - 1; y >= 0; --y) {
            run = whiteRow(y) ? run + 1 : 0;
            if (run == 10) return y + 10;
        }
        return height_;
    }

private:
    bool whiteRow(int y) const {
        int bright = 0;
        for (int x = 0; x < width_; ++x) {
            const Hsv c = hsv(x, y);
            bright += c.v > 0.85f && c.s < 0.2f;
        }
        return bright == width_;
    }

    int width_ = 0, height_ = 0;
    std::vector<unsigned char> rgb_;
};

// The first level as a player meets it: installed, tutorial seen, level index 0.
const std::vector<std::string> kFirstLevel = {"pref installed 1", "pref tutorial_done 1", "pref level 0"};

class GamePixels : public test::ScreenshotTest {
protected:
    // Half a second in: the launch fade-in is over.
    GamePixels() : ScreenshotTest("ballsort_game_pixels_", "--after 0.5") {}

    // The game's state after `lines` and one frame, as the script runner dumps it.
    static nlohmann::json stateAfter(std::vector<std::string> lines) {
        lines.insert(lines.end(), {"launch", "frames 1", "dump"});
        std::string script;
        for (const auto& l : lines) script += l + "\n";
        MemoryPreferenceStore store;
        sim::SimOptions options;
        options.seed = 1;
        sim::Simulator simulator(options, store);
        std::istringstream in(script);
        std::ostringstream out, err;
        if (simulator.run(in, out, err) != 0) {
            ADD_FAILURE() << "the level script did not run: " << err.str();
            return {};
        }
        return nlohmann::json::parse(out.str(), nullptr, false);
    }

    // The game's picture after the script `lines`; fails the test when it cannot be made.
    Picture screenshot(const std::string& name, std::vector<std::string> lines) {
        if (std::find(lines.begin(), lines.end(), "launch") == lines.end()) lines.push_back("launch");
        return Picture(ScreenshotTest::screenshot(name, lines));
    }
};

// The level's buckets as the dump lists them, each with its balls' colour ids from the bottom up.
std::vector<std::vector<int>> bucketsOf(const nlohmann::json& state) {
    std::vector<std::vector<int>> buckets;
    if (!state.contains("level") || !state["level"].is_object()) return buckets;
    for (const auto& bucket : state["level"]["buckets"]) {
        std::vector<std::pair<float, int>> balls;
        for (const auto& ball : bucket["balls"]) balls.push_back({ball["pos"][1].get<float>(), ball["color"].get<int>()});
        std::sort(balls.begin(), balls.end());
        std::vector<int> colours;
        for (const auto& b : balls) colours.push_back(b.second);
        buckets.push_back(colours);
    }
    return buckets;
}

TEST_F(GamePixels, FirstLevelShowsItsBallColoursInGlassTubesOnTheFloor) {
    const auto buckets = bucketsOf(stateAfter(kFirstLevel));
    ASSERT_FALSE(buckets.empty()) << "the first level has buckets";
    std::set<int> ids;
    for (const auto& b : buckets) ids.insert(b.begin(), b.end());
    std::vector<BallColour> colours;
    for (int id : ids)
        if (ballColour(id).chromatic()) colours.push_back(ballColour(id));
    ASSERT_GE(colours.size(), 2u) << "the first level has colours a hue can tell apart";

    const Picture picture = screenshot("first_level", kFirstLevel);
    ASSERT_EQ(picture.width(), kWidth);
    ASSERT_EQ(picture.height(), kHeight);
    const int floor = picture.floorTop();
    ASSERT_GT(floor, picture.height() / 10) << "a backdrop above the floor";
    ASSERT_LT(floor, picture.height() / 2) << "and the floor takes the lower half";
    const int floorEnd = picture.floorBottom();
    ASSERT_GT(floorEnd, picture.height() * 3 / 4) << "down to near the bottom";

    Box balls;
    for (const BallColour& c : colours) {
        const int seen = picture.count(c, floor, floorEnd, &balls);
        // A ball at this window size covers about 2000 pixels; a colour shows in several balls.
        EXPECT_GT(seen, 2000) << "colour " << c.id << " (hue " << c.hsv.h << ") on the floor";
    }
    ASSERT_FALSE(balls.empty());

    // Glass: a pale blue tint over the white floor. The level's empty buckets stand to the right of
    // the filled ones, so the tint must reach well past the last ball; the floor below the tubes
    // stays clean.
    const int emptyOnTheRight = int(std::count_if(buckets.rbegin(), buckets.rend(), [](const auto& b) { return b.empty(); }));
    ASSERT_GE(emptyOnTheRight, 1) << "the first level leaves a bucket free";
    int glassRight = -1, glassPixels = 0, tintedBelow = 0;
    for (int y = floor; y < floorEnd; ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const Hsv c = picture.hsv(x, y);
            const bool glass = c.s > 0.12f && c.s < 0.45f && c.v > 0.75f && hueDistance(c.h, 210) < 25;
            if (!glass) continue;
            if (y > floor + (floorEnd - floor) * 9 / 10) ++tintedBelow;
            if (x > balls.x1) ++glassPixels, glassRight = std::max(glassRight, x);
        }
    const int ballWidth = (balls.x1 - balls.x0 + 1) / int(buckets.size() - size_t(emptyOnTheRight));
    EXPECT_GT(glassPixels, 3000 * emptyOnTheRight) << "empty tubes drawn right of the balls";
    EXPECT_GT(glassRight, balls.x1 + ballWidth * emptyOnTheRight * 3 / 4) << "as far as the last tube";
    EXPECT_LT(tintedBelow, picture.width()) << "the floor in front of the board is plain";
}

TEST_F(GamePixels, TapLiftsTheTopBallAboveTheTubes) {
    const auto buckets = bucketsOf(stateAfter(kFirstLevel));
    // The first bucket whose top ball has a colour a hue can find.
    int tapped = -1;
    for (size_t k = 0; k < buckets.size() && tapped < 0; ++k)
        if (!buckets[k].empty() && ballColour(buckets[k].back()).chromatic()) tapped = int(k);
    ASSERT_GE(tapped, 0) << "a bucket with a coloured ball on top";
    const BallColour lifted = ballColour(buckets[size_t(tapped)].back());

    auto script = kFirstLevel;
    script.push_back("launch");
    const Picture before = screenshot("before_tap", script);
    script.insert(script.end(), {"frames 1", "tap #" + std::to_string(tapped), "advance 0.3"});
    const Picture after = screenshot("after_tap", script);
    ASSERT_EQ(before.width(), kWidth);
    ASSERT_EQ(after.width(), kWidth);

    // Only the floor's part of the picture counts: the water backdrop above it shares blue hues.
    const int floor = before.floorTop();
    ASSERT_GE(floor, 0) << "the floor shows";
    // The top of the stacks: the highest pixel of any ball colour before the tap.
    int stackTop = before.height();
    std::set<int> ids;
    for (const auto& b : buckets) ids.insert(b.begin(), b.end());
    for (int id : ids) {
        const BallColour c = ballColour(id);
        if (!c.chromatic()) continue;
        Box box;
        if (before.count(c, floor, before.floorBottom(), &box) > 0) stackTop = std::min(stackTop, box.y0);
    }
    ASSERT_LT(stackTop, before.height());

    const int above = stackTop - 2;
    EXPECT_LT(before.count(lifted, floor, above), 50) << "nothing of colour " << lifted.id << " above the stacks before";
    Box box;
    EXPECT_GT(after.count(lifted, floor, above, &box), 1200) << "the lifted ball of colour " << lifted.id << " above them after";
    if (!box.empty()) {
        EXPECT_LT(box.y1, stackTop) << "all of it above the stacks";
    }
}

// A ball's silhouette fills its bounding box by pi/4 as a sphere and nearly fully as a cube. The
// lifted ball is measured: it stands alone against the floor, clear of the glass.
float liftedFill(const Picture& picture, const BallColour& colour, int stackTop) {
    Box box;
    picture.count(colour, std::max(0, picture.floorTop()), stackTop - 2, &box);
    if (box.empty()) return 0;
    // Row spans rather than pixel counts: a highlight inside the silhouette is still the ball.
    long filled = 0;
    for (int y = box.y0; y <= box.y1; ++y) {
        int left = -1, right = -1;
        for (int x = box.x0; x <= box.x1; ++x)
            if (colour.matches(picture.hsv(x, y))) {
                if (left < 0) left = x;
                right = x;
            }
        if (left >= 0) filled += right - left + 1;
    }
    return float(filled) / float((box.x1 - box.x0 + 1) * (box.y1 - box.y0 + 1));
}

TEST_F(GamePixels, BallThemeChangesTheSilhouettes) {
    const auto buckets = bucketsOf(stateAfter(kFirstLevel));
    ASSERT_FALSE(buckets.empty());
    ASSERT_FALSE(buckets[0].empty());
    const BallColour colour = ballColour(buckets[0].back());
    ASSERT_TRUE(colour.chromatic()) << "the first bucket's top ball has a colour a hue can find";

    struct Theme {
        int index;
        const char* name;
        float minFill, maxFill;
    };
    const Theme themes[] = {{0, "sphere", 0.70f, 0.86f}, {1, "cube", 0.88f, 1.0f}};
    for (const Theme& theme : themes) {
        SCOPED_TRACE(theme.name);
        auto script = kFirstLevel;
        script.insert(script.end(), {"pref ball_theme " + std::to_string(theme.index), "launch", "frames 1", "tap #0", "advance 0.3"});
        const Picture picture = screenshot(std::string("theme_") + theme.name, script);
        ASSERT_EQ(picture.width(), kWidth);
        // The stacks start below the lifted ball: the highest row of the colour below the gap.
        Box all;
        picture.count(colour, std::max(0, picture.floorTop()), picture.floorBottom(), &all);
        ASSERT_FALSE(all.empty());
        int gapEnd = -1;
        for (int y = all.y0, emptyRows = 0; y < picture.height() && gapEnd < 0; ++y) {
            const int n = picture.count(colour, y, y + 1);
            emptyRows = n == 0 ? emptyRows + 1 : 0;
            if (emptyRows == 5) gapEnd = y;
        }
        ASSERT_GT(gapEnd, 0) << "the lifted ball stands apart";
        const float fill = liftedFill(picture, colour, gapEnd);
        EXPECT_GE(fill, theme.minFill);
        EXPECT_LE(fill, theme.maxFill);
    }
}

// CIELAB of an sRGB colour.
Vec3 lab(const Color& c) {
    const auto lin = [](float v) { return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
    const float r = lin(c.r), g = lin(c.g), b = lin(c.b);
    const float x = (0.4124f * r + 0.3576f * g + 0.1805f * b) / 0.95047f;
    const float y = 0.2126f * r + 0.7152f * g + 0.0722f * b;
    const float z = (0.0193f * r + 0.1192f * g + 0.9505f * b) / 1.08883f;
    const auto f = [](float t) { return t > 0.008856f ? std::cbrt(t) : 7.787f * t + 16.0f / 116; };
    return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

// How far `seen` is from `colour` with lightness counting half: shading and the glass make a ball
// lighter or darker, but keep what colour it is.
float shadedDistance(const Color& seen, const Color& colour) {
    const Vec3 d = lab(seen) - lab(colour);
    return std::hypot(d.x * 0.5f, d.y, d.z);
}

// Level 600 holds all twelve colours, greys and black among them: the middle of every ball, seen
// through its tube's glass, is nearest its own colour of the twelve.
TEST_F(GamePixels, EveryBallOfTheLastLevelShowsItsOwnColour) {
    const std::vector<std::string> lastLevel = {"pref installed 1", "pref tutorial_done 1", "pref level 599"};
    // Where each ball's middle shows, from the same level run headless at the window's size.
    struct Seen {
        int colour;
        float x, y;
    };
    std::vector<Seen> balls;
    {
        MemoryPreferenceStore store;
        sim::SimOptions options;
        options.seed = 1;
        options.width = kWidth;
        options.height = kHeight;
        sim::Simulator simulator(options, store);
        std::string script;
        for (const auto& l : lastLevel) script += l + "\n";
        std::istringstream in(script + "launch\nadvance 0.5\n");
        std::ostringstream out, err;
        ASSERT_EQ(simulator.run(in, out, err), 0) << err.str();
        Scene& scene = simulator.engine()->scene();
        const Camera* camera = scene.findComponent<Camera>();
        ASSERT_NE(camera, nullptr);
        for (Ball* b : scene.findComponents<Ball>()) {
            float x = 0, y = 0;
            if (camera->worldToScreen(b->object().position(), kWidth, kHeight, x, y)) balls.push_back({b->color, x, y});
        }
    }
    ASSERT_EQ(balls.size(), 48u) << "twelve full buckets";
    std::vector<Color> palette;
    for (int id = 1; id <= 12; ++id) {
        Resources resources;
        content::registerMaterials(resources);
        palette.push_back(resources.material(content::ballColorMaterialNames().at(size_t(id - 1)))->mainColor());
    }

    auto script = lastLevel;
    script.push_back("launch");
    const Picture picture = screenshot("last_level", script);
    ASSERT_EQ(picture.width(), kWidth);
    std::set<int> shown;
    for (const Seen& b : balls) {
        const Color seen = picture.around(b.x, b.y);
        size_t nearest = 0;
        for (size_t i = 1; i < palette.size(); ++i)
            if (shadedDistance(seen, palette[i]) < shadedDistance(seen, palette[nearest])) nearest = i;
        EXPECT_EQ(int(nearest) + 1, b.colour) << "the ball at " << b.x << ", " << b.y << " looks like (" << seen.r << ", "
                                              << seen.g << ", " << seen.b << ")";
        shown.insert(b.colour);
    }
    EXPECT_EQ(shown.size(), 12u);
}

}  // namespace
}  // namespace bs
