// Shared by the tests that look at real pixels of the desktop game: it runs the game in an Xvfb
// window with software GL from a script and reads its screenshot back.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace bs::test {

constexpr int kWidth = 540, kHeight = 960;

struct Hsv {
    float h = 0, s = 0, v = 0;
};

Hsv toHsv(const unsigned char* p);
bool hueNear(float h, float target, float tolerance);
// The next-level button's green, as the completion screen authors it.
bool green(const Hsv& c);

// A path as one word of a shell command.
std::string quoted(const std::filesystem::path& path);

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

// Skips the test when there is neither Xvfb nor an X display; each test gets a folder of its own
// (named after `folderPrefix` and the process) for the scripts, screenshots and logs. The game runs
// at kWidth x kHeight with seed 1 and no multisampling, with `gameOptions` (which levels, how long
// after the script the picture is taken) on its command line.
class ScreenshotTest : public ::testing::Test {
protected:
    ScreenshotTest(std::string folderPrefix, std::string gameOptions)
        : folderPrefix_(std::move(folderPrefix)), gameOptions_(std::move(gameOptions)) {}
    // On the fixture levels, the picture taken as soon as the script is done.
    static std::string onFixtureLevels(const std::filesystem::path& levels) {
        return "--after 0 --levels " + quoted(levels);
    }
    void SetUp() override;
    void TearDown() override;

    // The game's window after the script `lines` has run; an empty picture (and a failure with the
    // game's log) when it drew nothing.
    Picture screenshot(const std::string& name, const std::vector<std::string>& lines);
    // The same in a window of `width` x `height`.
    Picture screenshotAt(const std::string& name, const std::vector<std::string>& lines, int width, int height);

private:
    std::string folderPrefix_;
    std::string gameOptions_;
    std::string xvfb_;
    std::filesystem::path dir_;
};

}  // namespace bs::test
