// ballsort: the desktop game. Plays in a window, or runs a script for a screenshot and exits.
#include <cstdio>
#include <iostream>

#include "backends/desktop/game/game_options.h"
#include "backends/desktop/game/play_session.h"
#include "backends/desktop/game/scripted_session.h"
#include "platform/log.h"

// Exits with 2 for a bad command line or path, before any window opens; otherwise the session's
// result is the exit code.
int main(int argc, char** argv) {
    bs::desktop::GameOptions options;
    std::string error;
    if (!bs::desktop::parseGameOptions(argc, argv, options, error)) {
        std::cerr << "ballsort: " << error << "\n" << bs::desktop::gameUsage();
        return 2;
    }
    if (options.help) {
        std::cout << bs::desktop::gameUsage();
        return 0;
    }
    if (const std::string problem = bs::desktop::checkGameOptionPaths(options); !problem.empty()) {
        std::cerr << "ballsort: " << problem << "\n";
        return 2;
    }
    // Set before either session starts, so their log lines reach the error output. Problems found
    // earlier are printed directly.
    bs::log().setListener([](const bs::LogLine& line) {
        std::fprintf(stderr, "%s %s\n", line.level == bs::LogLevel::Error ? "error:" : "info: ", line.text.c_str());
    });
    // Either option alone selects the scripted session.
    if (!options.screenshot.empty() || options.benchFrames > 0) return bs::desktop::runScriptedSession(options);
    return bs::desktop::runPlaySession(options, argc, argv);
}
