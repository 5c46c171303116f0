// ballsort-sim: the real game on the headless backend, driven by a script, for tests and tools.
//
//   ballsort-sim [--data-dir DIR] [--levels DIR] [--seed N] [--fps N] [SCRIPT]   (no SCRIPT: standard input)
//     pref KEY VALUE   write a preference value (also before launch)
//     launch           start the application: process-wide state fresh, scene 0 loads
//     restart-app      end the application (the store stays) and launch again
//     advance S        run frames until S more seconds of game time have passed
//     frames N         run N frames
//     tap B            press at a screen point of bucket B's collider (B: object name, or #K for the
//                      K-th bucket of the level's list), through the real input path; runs one frame
//     tap-at X Y       press the pointer at screen point X, Y; runs one frame
//     where B          print the screen point `tap B` would press, as one line of JSON
//     press NAME       press the UI button on the object named NAME; runs one frame
//     call OBJ.OP      run public operation OP of the component on object OBJ
//     key K            key K goes down this frame and up the next
//     dump             print one line of JSON, flushed
//     # ...            comment
//
// Without --data-dir the store lives in a fresh temporary folder removed at exit. A bad script line
// stops the run with a message naming the line and exit status 2.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>

#include "backends/desktop/core/data_dir.h"
#include "backends/desktop/core/prefs_sqlite.h"
#include "driver_modes.h"
#include "simulator.h"

namespace {

namespace fs = std::filesystem;

// A folder of our own under the system's temporary folder, gone when the run ends.
class TemporaryFolder {
public:
    TemporaryFolder() {
        std::string pattern = (fs::temp_directory_path() / "ballsort-sim-XXXXXX").string();
        if (char* made = mkdtemp(pattern.data())) path_ = made;
    }
    ~TemporaryFolder() {
        std::error_code ignored;
        if (!path_.empty()) fs::remove_all(path_, ignored);
    }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

int usage(const std::string& problem) {
    std::cerr << "ballsort-sim: " << problem << "\n"
              << "usage: ballsort-sim [--data-dir DIR] [--levels DIR] [--seed N] [--fps N] [SCRIPT]\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (const auto status = bs::sim::runDriverMode(argc, argv)) return *status;
    bs::sim::SimOptions options;
    std::optional<std::string> dataDir, scriptPath;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        std::string value;
        const auto takeValue = [&](const std::string& flag) {
            if (arg == flag) {
                if (i + 1 >= argc) return false;
                value = argv[++i];
                return true;
            }
            if (arg.rfind(flag + "=", 0) == 0) {
                value = arg.substr(flag.size() + 1);
                return true;
            }
            return false;
        };
        if (arg.rfind("--", 0) != 0) {
            if (scriptPath) return usage("more than one script: " + arg);
            scriptPath = arg;
        } else if (takeValue("--data-dir")) {
            dataDir = value;
        } else if (takeValue("--levels")) {
            options.levelsDir = value;
        } else if (takeValue("--seed")) {
            char* end = nullptr;
            const unsigned long long seed = std::strtoull(value.c_str(), &end, 10);
            if (value.empty() || *end) return usage("--seed needs a whole number, not " + value);
            options.seed = seed;
        } else if (takeValue("--fps")) {
            char* end = nullptr;
            const long fps = std::strtol(value.c_str(), &end, 10);
            if (value.empty() || *end || fps <= 0 || fps > 10000) return usage("--fps needs a positive frame rate, not " + value);
            options.fps = int(fps);
        } else {
            return usage("unknown or incomplete option " + arg);
        }
    }

    std::optional<TemporaryFolder> scratch;
    fs::path folder;
    if (dataDir) {
        if (dataDir->empty()) return usage("--data-dir needs a folder");
        folder = *dataDir;
        if (const std::string problem = bs::createDataDir(folder); !problem.empty()) return usage(problem);
    } else {
        scratch.emplace();
        folder = scratch->path();
        if (folder.empty()) return usage("cannot make a temporary folder for the store");
    }
    bs::SqlitePreferenceStore store(folder / bs::kPrefsFileName);

    bs::sim::Simulator simulator(options, store);
    if (!scriptPath) return simulator.run(std::cin, std::cout, std::cerr);
    std::ifstream script(*scriptPath);
    if (!script) return usage("cannot read the script " + *scriptPath);
    return simulator.run(script, std::cout, std::cerr);
}
