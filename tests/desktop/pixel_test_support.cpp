/*
 * Turns a list of script lines into pixels a test can examine: the lines go to a file, the desktop
 * game runs them through a shell command and saves a PNG, and the decoded bytes come back as a
 * Picture. SetUp must run first, because it chooses the display wrapper and creates the folder
 * that every screenshot writes to. The colour helpers then classify those pixels by hue,
 * saturation and value.
 */
#include "pixel_test_support.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include <unistd.h>

#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

namespace bs::test {

namespace fs = std::filesystem;

std::string quoted(const fs::path& path) { return "'" + path.string() + "'"; }

Hsv toHsv(const unsigned char* p) {
    const float r = p[0] / 255.0f, g = p[1] / 255.0f, b = p[2] / 255.0f;
    const float mx = std::max({r, g, b}), mn = std::min({r, g, b}), d = mx - mn;
    Hsv out{0, mx > 0 ? d / mx : 0, mx};
    if (d <= 1e-6f) return out;
    // Adding 6 before the modulo keeps reds that lean to blue from going negative: (255, 0, 51)
    // gives -0.2 + 6 = 5.8, so hue 348.
    if (mx == r) out.h = 60 * std::fmod((g - b) / d + 6, 6.0f);
    else if (mx == g) out.h = 60 * ((b - r) / d + 2);
    else out.h = 60 * ((r - g) / d + 4);
    return out;
}

bool hueNear(float h, float target, float tolerance) {
    const float d = std::fabs(h - target);
    // Hue is a circle, so the shorter way round counts: 355 against 5 differs by 350 directly but
    // by 10 across zero. Both hues must lie in 0 to 360.
    return std::min(d, 360 - d) < tolerance;
}

bool green(const Hsv& c) { return c.s > 0.55f && c.v > 0.45f && hueNear(c.h, 140, 15); }

void ScreenshotTest::SetUp() {
    if (std::system("command -v Xvfb > /dev/null 2>&1 && command -v xauth > /dev/null 2>&1") == 0)
        xvfb_ = quoted(BALLSORT_WITH_XVFB) + " ";
    else if (!std::getenv("DISPLAY"))
        GTEST_SKIP() << "neither Xvfb (with xauth) nor an X display is available";
    dir_ = fs::path(::testing::TempDir()) / (folderPrefix_ + std::to_string(getpid()));
    fs::create_directories(dir_);
}

void ScreenshotTest::TearDown() {
    std::error_code ignored;
    // The folder name is still empty when SetUp skipped the test before choosing one.
    if (!dir_.empty()) fs::remove_all(dir_, ignored);
}

Picture ScreenshotTest::screenshot(const std::string& name, const std::vector<std::string>& lines) {
    return screenshotAt(name, lines, kWidth, kHeight);
}

Picture ScreenshotTest::screenshotAt(const std::string& name, const std::vector<std::string>& lines, int width,
                                     int height) {
    const fs::path script = dir_ / (name + ".txt"), png = dir_ / (name + ".png"), log = dir_ / (name + ".log");
    {
        // The inner scope closes the stream, so the script is fully written before the game reads
        // it.
        std::ofstream out(script);
        for (const auto& l : lines) out << l << "\n";
    }
    // Sanitizer builds: the X, GL and SDL libraries keep allocations until exit, so the game runs
    // without the leak check; address checks stay on. No multisampling: software GL is much faster
    // without it and the checks do not look at edges that closely.
    const std::string command = "LIBGL_ALWAYS_SOFTWARE=1 ASAN_OPTIONS=detect_leaks=0 " + xvfb_ +
                                quoted(BALLSORT_GAME) + " --windowed " + std::to_string(width) + " " +
                                std::to_string(height) + " --msaa 0 --seed 1 " + gameOptions_ + " --script " +
                                quoted(script) + " --screenshot " + quoted(png) + " > " + quoted(log) + " 2>&1";
    bool drawn = false;
    for (int attempt = 0; attempt < 3 && !drawn; ++attempt) {
        // A picture left by an earlier attempt or an earlier call with the same name must not
        // count as drawn.
        fs::remove(png);
        drawn = std::system(command.c_str()) == 0 && fs::exists(png);
    }
    Picture p;
    if (!drawn) {
        std::ifstream text(log);
        ADD_FAILURE() << "the game did not draw " << name << ": " << std::string(std::istreambuf_iterator<char>(text), {});
        // The failure is non-fatal, so the test goes on with a zero-sized picture; callers check
        // its width before reading pixels.
        return p;
    }
    int channels = 0;
    // The final 3 forces RGB output whatever the PNG holds, matching the three-byte stride of
    // Picture::at.
    unsigned char* data = stbi_load(png.string().c_str(), &p.width, &p.height, &channels, 3);
    if (!data) {
        ADD_FAILURE() << name << " does not load as an image";
        return p;
    }
    p.rgb.assign(data, data + size_t(p.width) * size_t(p.height) * 3);
    stbi_image_free(data);
    return p;
}

}  // namespace bs::test
