// Real pixels from the renderer: the demo board drawn in an Xvfb window with software GL, checked
// in a few places (each ball shows its own colour, a blue backdrop above the board, a bright floor
// below it, a white level label) rather than against a stored image.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>
#include <unistd.h>

#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

namespace {

namespace fs = std::filesystem;

struct Rgb {
    float r = 0, g = 0, b = 0;
};

float distance(const Rgb& a, const Rgb& b) { return std::hypot(a.r - b.r, a.g - b.g, a.b - b.b); }

bool onPath(const std::string& program) {
    return std::system(("command -v " + program + " > /dev/null 2>&1").c_str()) == 0;
}

class DemoPixels : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // One folder per process: CTest may run these cases side by side.
        dir() = fs::path(::testing::TempDir()) / ("ballsort_demo_pixels_" + std::to_string(getpid()));
        fs::create_directories(dir());
        const fs::path png = dir() / "demo.png", json = dir() / "demo.json", log = dir() / "demo.log";
        std::string run;
        if (onPath("xvfb-run")) {
            // -a finds a free display; starting the search at a per-process number keeps parallel
            // runs from racing for the same one.
            run = "xvfb-run -a -n " + std::to_string(100 + getpid() % 400) + " -s '-screen 0 1080x1920x24' ";
        } else if (!std::getenv("DISPLAY")) {
            skipReason() = "neither xvfb-run nor an X display is available";
            return;
        }
        // Sanitizer builds: the X, GL and SDL libraries (some loaded and unloaded at run time) keep
        // allocations until exit, so the demo runs without the leak check; address checks stay on.
        const std::string command = "LIBGL_ALWAYS_SOFTWARE=1 ASAN_OPTIONS=detect_leaks=0 " + run + "'" +
                                    std::string(BALLSORT_GL_DEMO) + "' --size 540x960 --frames 45 --screenshot '" +
                                    png.string() + "' --markers '" + json.string() + "' > '" + log.string() + "' 2>&1";
        bool drawn = false;
        for (int attempt = 0; attempt < 3 && !drawn; ++attempt) {
            fs::remove(png);
            drawn = std::system(command.c_str()) == 0 && fs::exists(png);
        }
        if (!drawn) {
            std::ifstream text(log);
            failure() = "the demo did not draw: " + std::string(std::istreambuf_iterator<char>(text), {});
            return;
        }
        int channels = 0;
        unsigned char* data = stbi_load(png.string().c_str(), &width(), &height(), &channels, 3);
        if (!data) {
            failure() = "the screenshot does not load as an image";
            return;
        }
        pixels().assign(data, data + size_t(width()) * size_t(height()) * 3);
        stbi_image_free(data);
        std::ifstream(json) >> markers();
    }

    static void TearDownTestSuite() {
        std::error_code ignored;
        if (!dir().empty()) fs::remove_all(dir(), ignored);
    }

    void SetUp() override {
        if (!skipReason().empty()) GTEST_SKIP() << skipReason();
        ASSERT_TRUE(failure().empty()) << failure();
    }

    // Mean colour of the (2r+1)^2 pixels around (x, y), channels 0..1.
    static Rgb around(float x, float y, int r = 2) {
        Rgb sum;
        int n = 0;
        for (int dy = -r; dy <= r; ++dy)
            for (int dx = -r; dx <= r; ++dx) {
                const int px = std::clamp(int(std::lround(x)) + dx, 0, width() - 1);
                const int py = std::clamp(int(std::lround(y)) + dy, 0, height() - 1);
                const unsigned char* p = &pixels()[(size_t(py) * size_t(width()) + size_t(px)) * 3];
                sum.r += p[0] / 255.0f, sum.g += p[1] / 255.0f, sum.b += p[2] / 255.0f;
                ++n;
            }
        return {sum.r / float(n), sum.g / float(n), sum.b / float(n)};
    }

    static fs::path& dir() { static fs::path d; return d; }
    static std::string& skipReason() { static std::string s; return s; }
    static std::string& failure() { static std::string s; return s; }
    static int& width() { static int w = 0; return w; }
    static int& height() { static int h = 0; return h; }
    static std::vector<unsigned char>& pixels() { static std::vector<unsigned char> p; return p; }
    static nlohmann::json& markers() { static nlohmann::json j; return j; }
};

TEST_F(DemoPixels, ScreenshotHasTheWindowSize) {
    EXPECT_EQ(width(), 540);
    EXPECT_EQ(height(), 960);
    EXPECT_EQ(markers()["width"], width());
    EXPECT_EQ(markers()["height"], height());
}

// How far `seen` is from `palette` lit at the brightness that fits it best: shading makes a ball
// lighter or darker, but keeps its hue.
float shadedDistance(const Rgb& seen, const Rgb& palette) {
    const float pp = palette.r * palette.r + palette.g * palette.g + palette.b * palette.b;
    const float k = std::clamp((seen.r * palette.r + seen.g * palette.g + seen.b * palette.b) / std::max(pp, 1e-6f), 0.6f, 1.25f);
    return distance(seen, {palette.r * k, palette.g * k, palette.b * k});
}

// Spheres show their colour plainly at the centre; facets of the other themes may catch a highlight.
TEST_F(DemoPixels, EverySphereShowsItsOwnColourWhereItStands) {
    std::vector<Rgb> palette;
    for (const auto& c : markers()["palette"]) palette.push_back({c[0], c[1], c[2]});
    ASSERT_EQ(palette.size(), 12u);
    std::vector<std::pair<int, Rgb>> seenById;
    for (const auto& ball : markers()["balls"]) {
        if (ball["theme"] != 0) continue;
        const Rgb seen = around(ball["x"], ball["y"]);
        size_t nearest = 0;
        for (size_t i = 1; i < palette.size(); ++i)
            if (shadedDistance(seen, palette[i]) < shadedDistance(seen, palette[nearest])) nearest = i;
        EXPECT_EQ(int(nearest) + 1, ball["colorId"].get<int>())
            << "ball at " << ball["x"] << "," << ball["y"] << " looks like (" << seen.r << ", " << seen.g << ", " << seen.b
            << ")";
        seenById.push_back({ball["colorId"].get<int>(), seen});
    }
    ASSERT_GE(seenById.size(), 4u) << "the demo shows a tube of spheres and a lifted one";
    for (size_t a = 0; a < seenById.size(); ++a)
        for (size_t b = a + 1; b < seenById.size(); ++b) {
            if (seenById[a].first == seenById[b].first) continue;
            EXPECT_GT(distance(seenById[a].second, seenById[b].second), 0.2f)
                << "colours " << seenById[a].first << " and " << seenById[b].first;
        }
}

TEST_F(DemoPixels, BlueBackdropAboveTheBoardAndABrightFloorBelow) {
    const Rgb backdrop = around(width() * 0.5f, height() * 0.22f, 4);
    EXPECT_GT(backdrop.b, 0.6f);
    EXPECT_GT(backdrop.b, backdrop.r + 0.15f) << "blue water or sky, not grey";
    // Between the tubes' bases and the buttons.
    const Rgb floor = around(width() * 0.85f, height() * 0.76f, 4);
    EXPECT_GT(std::min({floor.r, floor.g, floor.b}), 0.75f) << "a bright, clean floor";
}

TEST_F(DemoPixels, LevelLabelIsDrawnInWhite) {
    const auto rect = markers()["levelLabel"];
    const int x0 = rect[0], y0 = rect[1], w = rect[2], h = rect[3];
    int white = 0, total = 0;
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x, ++total) {
            const unsigned char* p = &pixels()[(size_t(y) * size_t(width()) + size_t(x)) * 3];
            if (p[0] > 235 && p[1] > 235 && p[2] > 235) ++white;
        }
    ASSERT_GT(total, 0);
    const float share = float(white) / float(total);
    EXPECT_GT(share, 0.05f) << "glyphs show";
    EXPECT_LT(share, 0.6f) << "and are glyphs, not a white box";
}

}  // namespace
