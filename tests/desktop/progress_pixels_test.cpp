// Real pixels of the progress screens: the desktop game draws them in an Xvfb window with software
// GL from a script. The completion screen after a level solved by real taps (its reward bar filled
// to the level's share, its next-level button), and a ball theme chosen on the themes screen
// changing the silhouette of the balls on the board.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

namespace bs {
namespace {

namespace fs = std::filesystem;

constexpr int kWidth = 540, kHeight = 960;

struct Hsv {
    float h = 0, s = 0, v = 0;
};

Hsv toHsv(const unsigned char* p) {
    const float r = p[0] / 255.0f, g = p[1] / 255.0f, b = p[2] / 255.0f;
    const float mx = std::max({r, g, b}), mn = std::min({r, g, b}), d = mx - mn;
    Hsv out{0, mx > 0 ? d / mx : 0, mx};
    if (d <= 1e-6f) return out;
    if (mx == r) out.h = 60 * std::fmod((g - b) / d + 6, 6.0f);
    else if (mx == g) out.h = 60 * ((b - r) / d + 2);
    else out.h = 60 * ((r - g) / d + 4);
    return out;
}

struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
    Hsv at(int x, int y) const { return toHsv(&rgb[(size_t(y) * size_t(width) + size_t(x)) * 3]); }
    // Pixels in rows [y0, y1) that `match` accepts, with their column range.
    template <class Match>
    int count(int y0, int y1, Match match, int* left = nullptr, int* right = nullptr) const {
        int n = 0;
        for (int y = std::max(0, y0); y < std::min(height, y1); ++y)
            for (int x = 0; x < width; ++x)
                if (match(at(x, y))) {
                    ++n;
                    if (left) *left = std::min(*left, x);
                    if (right) *right = std::max(*right, x);
                }
        return n;
    }
};

bool hueNear(float h, float target, float tolerance) {
    const float d = std::fabs(h - target);
    return std::min(d, 360 - d) < tolerance;
}
// The reward bar's gold and the next-level button's green, as the screens author them.
bool gold(const Hsv& c) { return c.s > 0.7f && c.v > 0.8f && hueNear(c.h, 42, 10); }
bool green(const Hsv& c) { return c.s > 0.55f && c.v > 0.45f && hueNear(c.h, 140, 15); }

class ProgressPixels : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::system("command -v xvfb-run > /dev/null 2>&1") == 0)
            xvfb_ = "xvfb-run -a -n " + std::to_string(100 + getpid() % 400) + " -s '-screen 0 1280x2000x24' ";
        else if (!std::getenv("DISPLAY"))
            GTEST_SKIP() << "neither xvfb-run nor an X display is available";
        dir_ = fs::path(::testing::TempDir()) / ("ballsort_progress_pixels_" + std::to_string(getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override {
        std::error_code ignored;
        if (!dir_.empty()) fs::remove_all(dir_, ignored);
    }

    Picture screenshot(const std::string& name, const std::vector<std::string>& lines) {
        const fs::path script = dir_ / (name + ".txt"), png = dir_ / (name + ".png"), log = dir_ / (name + ".log");
        {
            std::ofstream out(script);
            for (const auto& l : lines) out << l << "\n";
        }
        const std::string command = "LIBGL_ALWAYS_SOFTWARE=1 ASAN_OPTIONS=detect_leaks=0 " + xvfb_ + "'" +
                                    BALLSORT_GAME + "' --windowed " + std::to_string(kWidth) + " " +
                                    std::to_string(kHeight) + " --msaa 0 --seed 1 --after 0 --levels '" +
                                    BALLSORT_FIXTURE_LEVELS + "' --script '" + script.string() + "' --screenshot '" +
                                    png.string() + "' > '" + log.string() + "' 2>&1";
        bool drawn = false;
        for (int attempt = 0; attempt < 3 && !drawn; ++attempt) {
            fs::remove(png);
            drawn = std::system(command.c_str()) == 0 && fs::exists(png);
        }
        Picture p;
        if (!drawn) {
            std::ifstream text(log);
            ADD_FAILURE() << "the game did not draw " << name << ": " << std::string(std::istreambuf_iterator<char>(text), {});
            return p;
        }
        int channels = 0;
        unsigned char* data = stbi_load(png.string().c_str(), &p.width, &p.height, &channels, 3);
        if (!data) {
            ADD_FAILURE() << name << " does not load as an image";
            return p;
        }
        p.rgb.assign(data, data + size_t(p.width) * size_t(p.height) * 3);
        stbi_image_free(data);
        return p;
    }

    std::string xvfb_;
    fs::path dir_;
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

    // The screen covers the board: dark everywhere but its own widgets.
    int dark = after.count(0, kHeight, [](const Hsv& c) { return c.v < 0.3f; });
    EXPECT_GT(dark, kWidth * kHeight / 2);
    EXPECT_LT(before.count(0, kHeight, [](const Hsv& c) { return c.v < 0.3f; }), kWidth * kHeight / 10);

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
}  // namespace bs
