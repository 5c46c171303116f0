// Real pixels of the test ads in the desktop window (Xvfb, software GL): a level solved by real
// taps ends under a full-screen interstitial with its close button, and closing it uncovers the
// completion screen with its next-level button.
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
// The next-level button's green, the ad's close button blue and its "Test Ad" badge yellow.
bool blue(const Hsv& c) { return c.s > 0.6f && c.v > 0.7f && hueNear(c.h, 211, 12); }
bool badgeYellow(const Hsv& c) { return c.s > 0.7f && c.v > 0.8f && hueNear(c.h, 43, 8); }
bool green(const Hsv& c) { return c.s > 0.55f && c.v > 0.45f && hueNear(c.h, 140, 15); }

class AdPixels : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::system("command -v xvfb-run > /dev/null 2>&1") == 0)
            xvfb_ = "xvfb-run -a -n " + std::to_string(100 + getpid() % 400) + " -s '-screen 0 1280x2000x24' ";
        else if (!std::getenv("DISPLAY"))
            GTEST_SKIP() << "neither xvfb-run nor an X display is available";
        dir_ = fs::path(::testing::TempDir()) / ("ballsort_ad_pixels_" + std::to_string(getpid()));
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
}  // namespace bs
