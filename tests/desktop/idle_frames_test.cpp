// The desktop game's frame loop on an idle board, in a real window under Xvfb: at most 30 frames a
// second while the water moves, and with a still backdrop no frames at all once the start's own
// animations are over (the loop sleeps until input or a timer).
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

namespace bs::test {
namespace {

namespace fs = std::filesystem;

std::string quoted(const fs::path& path) { return "'" + path.string() + "'"; }

class DesktopIdleFrames : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::system("command -v Xvfb > /dev/null 2>&1 && command -v xauth > /dev/null 2>&1") == 0)
            xvfb_ = quoted(BALLSORT_WITH_XVFB) + " ";
        else if (!std::getenv("DISPLAY"))
            GTEST_SKIP() << "neither Xvfb (with xauth) nor an X display is available";
        dir_ = fs::path(::testing::TempDir()) / ("ballsort-idle-" + std::to_string(getpid()));
        fs::create_directories(dir_ / "data");
        // A returning player's store, on a level past the tutorial.
        const std::string prefs = "printf 'pref installed 1\\npref tutorial_done 1\\npref level 1\\nlaunch\\nadvance 1\\n' | " +
                                  quoted(BALLSORT_SIM) + " --levels " + quoted(BALLSORT_FIXTURE_LEVELS) +
                                  " --data-dir " + quoted(dir_ / "data") + " > /dev/null";
        ASSERT_EQ(std::system(prefs.c_str()), 0);
    }
    void TearDown() override {
        std::error_code ignored;
        if (!dir_.empty()) fs::remove_all(dir_, ignored);
    }

    // Plays `seconds` with `options` and returns the frames drawn per second over them.
    double framesPerSecond(double seconds, const std::string& options) {
        const fs::path log = dir_ / "game.log";
        const std::string command = "LIBGL_ALWAYS_SOFTWARE=1 ASAN_OPTIONS=detect_leaks=0 " + xvfb_ +
                                    quoted(BALLSORT_GAME) + " --windowed 270 480 --msaa 0 --seed 1 --levels " +
                                    quoted(BALLSORT_FIXTURE_LEVELS) + " --data-dir " + quoted(dir_ / "data") +
                                    " --quit-after " + std::to_string(seconds) + " " + options + " > " +
                                    quoted(log) + " 2>&1";
        EXPECT_EQ(std::system(command.c_str()), 0);
        std::ifstream in(log);
        const std::string text(std::istreambuf_iterator<char>(in), {});
        std::smatch m;
        if (!std::regex_search(text, m, std::regex("(\\d+) frames drawn in ([0-9.]+) s"))) {
            ADD_FAILURE() << "no frame count in the game's log: " << text;
            return -1;
        }
        return std::stod(m[1]) / std::stod(m[2]);
    }

    std::string xvfb_;
    fs::path dir_;
};

TEST_F(DesktopIdleFrames, AnIdleBoardDrawsAtMostThirtyFramesASecondAndNoneWithAStillBackdrop) {
    // Six seconds: the first one or so moves the board into place at the full rate.
    const double water = framesPerSecond(6, "");
    EXPECT_LE(water, 30 + 60.0 / 6) << "frames a second on an idle board";
    EXPECT_GE(water, 15) << "the water is still drawn";
    const double still = framesPerSecond(6, "--still-backdrop");
    EXPECT_LE(still, 60.0 / 6) << "frames a second on an idle board with a still backdrop";
}

}  // namespace
}  // namespace bs::test
