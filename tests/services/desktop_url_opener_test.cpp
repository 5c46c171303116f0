// The desktop's URL opener: whether a scheme has a handler (asked of a stand-in for xdg-mime), and
// handler processes waited for as soon as they end, so none stays a zombie until the game exits.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "backends/services/desktop_url_opener.h"

namespace bs::test {
namespace {

namespace fs = std::filesystem;

// A stand-in program that prints `output` and exits with `status`.
std::string script(const std::string& name, const std::string& output, int status = 0) {
    const fs::path path = fs::temp_directory_path() / ("ballsort_url_" + std::to_string(getpid()) + "_" + name);
    std::ofstream(path) << "#!/bin/sh\nprintf '" << output << "'\nexit " << status << "\n";
    fs::permissions(path, fs::perms::owner_all);
    return path.string();
}

// Children of this process that have ended but were not waited for.
int zombieChildren() {
    int zombies = 0;
    for (const auto& entry : fs::directory_iterator("/proc")) {
        std::ifstream stat(entry.path() / "stat");
        std::string text;
        if (!std::getline(stat, text)) continue;
        const size_t close = text.rfind(')');
        if (close == std::string::npos || close + 4 >= text.size()) continue;
        char state = 0;
        long ppid = 0;
        if (sscanf(text.c_str() + close + 2, "%c %ld", &state, &ppid) == 2 && ppid == getpid() && state == 'Z') ++zombies;
    }
    return zombies;
}

TEST(DesktopUrlOpener, AsksWhetherAStoreSchemeHasAHandler) {
    struct Case {
        const char* name;
        std::string query;
        const char* url;
        bool handled;
    };
    const Case cases[] = {
        {"store app", script("some", "store-app.desktop\\n"), "market://details?id=x", true},
        {"none", script("none", ""), "market://details?id=x", false},
        {"query fails", script("fails", "x", 3), "market://details?id=x", false},
        {"no xdg-mime", "/nonexistent/xdg-mime", "market://details?id=x", false},
        {"web page", "/nonexistent/xdg-mime", "https://play.example/x", true},
        {"no scheme", script("unused", "x"), "details?id=x", false},
    };
    for (const Case& c : cases) {
        const services::DesktopUrlOpener opener("xdg-open", c.query);
        EXPECT_EQ(opener.hasHandlerFor(c.url), c.handled) << c.name;
    }
}

TEST(DesktopUrlOpener, LeavesNoZombieHandler) {
    services::DesktopUrlOpener opener(script("handler", ""));
    ASSERT_EQ(zombieChildren(), 0);
    opener.open("https://play.example/x");
    opener.open("https://play.example/y");
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    while (zombieChildren() != 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(zombieChildren(), 0);
}

}  // namespace
}  // namespace bs::test
