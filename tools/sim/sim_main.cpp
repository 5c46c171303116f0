// ballsort-sim: the real game on the headless backend, driven by a script, for tests and tools.
// `ballsort-sim --help` prints the options and the script language (backends/script/script_runner.h).
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>

#include "backends/native/data_dir.h"
#include "backends/native/data_folder_lock.h"
#include "backends/native/prefs_sqlite.h"
#include "backends/script/script_runner.h"
#include "backends/services/script_services.h"
#include "content/debug_scene.h"
#include "driver_modes.h"
#include "simulator.h"

namespace {

namespace fs = std::filesystem;

// A folder of our own under the system's temporary folder, gone when the run ends.
class TemporaryFolder {
public:
    // mkdtemp replaces the X's inside pattern itself, so it needs a writable buffer. On failure
    // path_ stays empty, which main checks before using the folder.
    TemporaryFolder() {
        std::string pattern = (fs::temp_directory_path() / "ballsort-sim-XXXXXX").string();
        if (char* made = mkdtemp(pattern.data())) path_ = made;
    }
    ~TemporaryFolder() {
        // The error_code overload reports a failed removal through its argument, so the destructor
        // doesn't throw over it.
        std::error_code ignored;
        if (!path_.empty()) fs::remove_all(path_, ignored);
    }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

constexpr const char* kUsageLine =
    "usage: ballsort-sim [--data-dir DIR] [--levels DIR] [--seed N] [--fps N] [--scene NAME]\n"
    "                    [--services FILE] [SCRIPT]\n";

// Returns the exit status 2 so that callers can write `return usage(...)` in one step.
int usage(const std::string& problem) {
    std::cerr << "ballsort-sim: " << problem << "\n" << kUsageLine << "(ballsort-sim --help for more)\n";
    return 2;
}

int help() {
    std::cout << kUsageLine
              << "\n"
                 "Runs the real game on the headless backend (fixed clock, no window) from SCRIPT, or from\n"
                 "standard input, one command per line; `dump` prints the game's state as one line of JSON.\n"
                 "A bad line stops the run with a message naming the line and exit status 2.\n"
              << "A script file is at most " << (bs::script::kMaxScriptBytes >> 20) << " MiB and a line, on standard\n"
              << "input too, at most " << (bs::script::kMaxScriptLineBytes >> 10) << " KiB.\n"
              << "\n"
                 "  --data-dir DIR   keep the store in DIR (default: a fresh temporary folder, removed at exit)\n"
                 "  --levels DIR     read the level containers from DIR\n"
                 "  --seed N         seed the game's random numbers (a whole number, 0 or more)\n"
                 "  --fps N          frames per second of the fixed clock, 1 to 10000 (default 60)\n"
                 "  --scene NAME     the scene `launch` starts: game (the default), ad-test, debug or catalogue\n"
                 "  --services FILE  services settings (ad units, package id...; default the built-in ones)\n"
                 "  --help, -h       this text\n"
                 "Every --option VALUE may also be written --option=VALUE.\n"
                 "\n"
                 "Script commands:\n"
              << bs::script::scriptLanguage() << bs::services::scriptServicesLanguage();
    return 0;
}

// strtoull alone would accept a sign or leading spaces and turn -1 into a huge number, so only
// digits pass. Twenty digits are enough for the largest 64-bit value, 18446744073709551615; a
// larger twenty-digit number passes here and is caught by the ERANGE test at the call.
bool isWholeNumber(const std::string& text) {
    return !text.empty() && text.size() <= 20 && text.find_first_not_of("0123456789") == std::string::npos;
}

}  // namespace

int main(int argc, char** argv) {
    // A driver mode that takes the command line supplies the exit status, and none of the option
    // parsing or store set-up below happens.
    if (const auto status = bs::sim::runDriverMode(argc, argv)) return *status;
    bs::sim::SimOptions options;
    std::optional<std::string> dataDir, scriptPath;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        std::string value;
        // Accepts both spellings: `--seed 5` takes the next argument and moves i past it,
        // `--seed=5` splits at the equals sign. A flag that comes last without a value returns
        // false, falls through the whole chain and ends in the "unknown or incomplete option"
        // message.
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
        if (arg == "--help" || arg == "-h") {
            return help();
        } else if (arg.rfind("--", 0) != 0) {
            // Whatever doesn't begin with two dashes lands here, so a mistyped `-x` is taken for a
            // script path.
            if (scriptPath) return usage("more than one script: " + arg);
            scriptPath = arg;
        } else if (takeValue("--data-dir")) {
            dataDir = value;
        } else if (takeValue("--levels")) {
            options.levelsDir = value;
        } else if (takeValue("--seed")) {
            // strtoull leaves errno alone on success, so an old ERANGE would make a good seed look
            // too large.
            errno = 0;
            const unsigned long long seed = std::strtoull(value.c_str(), nullptr, 10);
            if (!isWholeNumber(value) || errno == ERANGE) return usage("--seed needs a whole number, 0 or more, not " + value);
            options.seed = seed;
        } else if (takeValue("--scene")) {
            const auto scene = bs::content::sceneByName(value);
            if (!scene) return usage("--scene needs game, ad-test, debug, catalogue or a scene number, not " + value);
            options.scene = *scene;
        } else if (takeValue("--services")) {
            // The Simulator reads an empty name as "use the built-in settings", so `--services=`
            // would otherwise be ignored without a word.
            if (value.empty()) return usage("--services needs a settings file");
            options.servicesFile = value;
        } else if (takeValue("--fps")) {
            char* end = nullptr;
            const long fps = std::strtol(value.c_str(), &end, 10);
            // end stops at the first character that isn't part of the number, so `60x` is refused.
            // A number too big for long comes back as the largest long and fails the upper limit,
            // which also keeps the cast to int in range.
            if (value.empty() || *end || fps <= 0 || fps > 10000) return usage("--fps needs a positive frame rate, not " + value);
            options.fps = int(fps);
        } else {
            return usage("unknown or incomplete option " + arg);
        }
    }

    // Locals are destroyed in reverse order: declared before the lock, the store and the
    // simulator, the temporary folder is removed only after all three are gone.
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
    // One game per store: the desktop game or another simulator on this folder would each write
    // over the other's progress. The lock outlives the store, which stores its last writes at exit.
    const bs::DataFolderLock folderLock = bs::DataFolderLock::take(folder);
    // A folder in use exits with 1, unlike the 2 of a bad command line, so a calling script can
    // tell them apart.
    if (folderLock.inUse()) {
        std::cerr << "ballsort-sim: " << folderLock.message() << "\n";
        return 1;
    }
    bs::SqlitePreferenceStore store(folder / bs::kPrefsFileName);

    // The simulator keeps a reference to the store, so it has to be declared after it and end
    // before it.
    bs::sim::Simulator simulator(options, store);
    if (!scriptPath) return simulator.run(std::cin, std::cout, std::cerr);
    std::string text, problem;
    // The whole file is read before the first command runs, so an unreadable script stops the run
    // with no command carried out.
    if (!bs::script::readScriptFile(*scriptPath, text, problem)) return usage("the script " + *scriptPath + ": " + problem);
    std::istringstream script(text);
    return simulator.run(script, std::cout, std::cerr);
}
