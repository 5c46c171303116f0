#include "backends/desktop/game/game_options.h"

#include <charconv>
#include <cstdint>
#include <filesystem>
#include <string_view>
#include <vector>

#include "content/catalogue_scene.h"
#include "content/debug_scene.h"

namespace bs::desktop {

namespace {

template <class T>
bool number(std::string_view text, T& out) {
    const auto r = std::from_chars(text.data(), text.data() + text.size(), out);
    return r.ec == std::errc() && r.ptr == text.data() + text.size();
}

// The arguments after the program name, with "--name=value" split into "--name" and "value".
// `attached` marks the values that came after an "=", which no flag without a value may have.
struct Argument {
    std::string text;
    bool attached = false;
};

std::vector<Argument> splitArguments(int argc, const char* const argv[]) {
    std::vector<Argument> out;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        const size_t eq = arg.find('=');
        if (arg.starts_with("--") && eq != std::string_view::npos) {
            out.push_back({std::string(arg.substr(0, eq)), false});
            out.push_back({std::string(arg.substr(eq + 1)), true});
        } else {
            out.push_back({std::string(arg), false});
        }
    }
    return out;
}

std::string folderProblem(const std::string& flag, const std::string& dir) {
    std::error_code ec;
    const auto status = std::filesystem::status(dir, ec);
    if (!std::filesystem::exists(status)) return flag + ": no folder " + dir;
    if (!std::filesystem::is_directory(status)) return flag + ": " + dir + " is a file, not a folder";
    return {};
}

}  // namespace

const char* gameUsage() {
    return "usage: ballsort [options]       (every --option VALUE may also be written --option=VALUE)\n"
           "  --data-dir DIR         keep saved progress in DIR (default $XDG_DATA_HOME/ballsort,\n"
           "                         or BALLSORT_DATA_DIR when set); with --screenshot, the script's\n"
           "                         store (without it a screenshot never touches saved progress)\n"
           "  --levels DIR           read the level containers from DIR\n"
           "  --services FILE        services settings (ad units, remote configuration, analytics upload;\n"
           "                         default services.json in the data folder)\n"
           "  --scene NAME           start in scene NAME: game (the default), ad-test (the ad test scene),\n"
           "                         debug (the development probes) or catalogue (every bucket and ball\n"
           "                         theme side by side)\n"
           "  --catalogue            the same as --scene catalogue\n"
           "  --windowed W H         window size in screen points (default 540 960)\n"
           "  --seed N               seed the game's random numbers\n"
           "  --msaa N               multisampling: 0, 2, 4 or 8 samples per pixel (default 4 with a GPU,\n"
           "                         0 on a software renderer, where it halves the frame rate)\n"
           "  --screenshot FILE.png  run --script (ballsort-sim's language), then --after SECONDS of\n"
           "                         game time, save the picture and exit\n"
           "  --after SECONDS        game time to run before the screenshot\n"
           "  --script FILE          script for the screenshot (without one the game just launches)\n"
           "  --bench-frames N       after the script, draw N frames and print their timing as JSON\n"
           "  --bench-move A B       during those frames keep moving a ball from bucket A to B and back\n"
           "                         (buckets as the script's tap takes them: a name or #K)\n"
           "  --still-backdrop       the water backdrop stands still: an idle board draws no frames and\n"
           "                         the game sleeps until input or a timer (without it, an idle board\n"
           "                         draws 30 frames a second)\n"
           "  --quit-after SECONDS   play for SECONDS, then log the frames drawn and quit (benchmarks)\n"
           "  --help                 this text\n"
           "The game needs a display: without one, run it under Xvfb (xvfb-run -a ballsort ...), or set\n"
           "SDL_VIDEODRIVER=offscreen to run with no window at all.\n";
}

bool parseGameOptions(int argc, const char* const argv[], GameOptions& out, std::string& error) {
    const std::vector<Argument> args = splitArguments(argc, argv);
    size_t i = 0;
    auto value = [&](std::string_view name) -> const std::string* {
        if (i + 1 >= args.size() || (!args[i + 1].attached && args[i + 1].text.starts_with("--"))) {
            error = std::string(name) + " needs a value";
            return nullptr;
        }
        return &args[++i].text;
    };
    // A file or folder name may not be empty: "" would silently mean the default.
    auto path = [&](std::string_view name, std::string& into) {
        const std::string* v = value(name);
        if (!v) return false;
        if (v->empty()) {
            error = std::string(name) + " needs a " + (name == "--data-dir" || name == "--levels" ? "folder" : "file name");
            return false;
        }
        into = *v;
        return true;
    };
    for (; i < args.size(); ++i) {
        const std::string& arg = args[i].text;
        const bool takesNoValue = arg == "--help" || arg == "-h" || arg == "--catalogue" || arg == "--still-backdrop";
        if (takesNoValue && i + 1 < args.size() && args[i + 1].attached) {
            error = arg + " takes no value";
            return false;
        }
        if (args[i].attached) {
            error = "unexpected value " + arg;
            return false;
        }
        if (arg == "--catalogue") {
            out.scene = content::kCatalogueScene;
        } else if (arg == "--still-backdrop") {
            out.stillBackdrop = true;
        } else if (takesNoValue) {
            out.help = true;
        } else if (arg == "--data-dir") {
            std::string dir;
            if (!path(arg, dir)) return false;
            out.dataDir = dir;
        } else if (arg == "--levels") {
            std::string dir;
            if (!path(arg, dir)) return false;
            out.levelsDir = dir;
        } else if (arg == "--services") {
            std::string file;
            if (!path(arg, file)) return false;
            out.servicesFile = file;
        } else if (arg == "--scene") {
            const std::string* v = value(arg);
            if (!v) return false;
            const std::optional<int> scene = content::sceneByName(*v);
            if (!scene) {
                error = "--scene needs game, ad-test, debug, catalogue or the number of one of them, not " + *v;
                return false;
            }
            out.scene = *scene;
        } else if (arg == "--windowed") {
            const std::string* w = value(arg);
            const std::string* h = w ? value(arg) : nullptr;
            if (!h || !number(*w, out.width) || !number(*h, out.height) || out.width < 64 || out.height < 64 ||
                out.width > 8192 || out.height > 8192) {
                error = "--windowed needs a width and a height from 64 to 8192";
                return false;
            }
        } else if (arg == "--seed") {
            const std::string* v = value(arg);
            uint64_t seed = 0;
            if (!v || !number(*v, seed)) {
                if (v) error = "--seed needs a whole number";
                return false;
            }
            out.seed = seed;
        } else if (arg == "--screenshot") {
            if (!path(arg, out.screenshot)) return false;
        } else if (arg == "--after") {
            const std::string* v = value(arg);
            if (!v || !number(*v, out.after) || !(out.after >= 0) || out.after > 3600) {
                if (v) error = "--after needs seconds from 0 to 3600";
                return false;
            }
        } else if (arg == "--msaa") {
            const std::string* v = value(arg);
            if (!v || !number(*v, out.msaa) || (out.msaa != 0 && out.msaa != 2 && out.msaa != 4 && out.msaa != 8)) {
                if (v) error = "--msaa needs 0, 2, 4 or 8";
                return false;
            }
        } else if (arg == "--bench-frames") {
            const std::string* v = value(arg);
            if (!v || !number(*v, out.benchFrames) || out.benchFrames < 1 || out.benchFrames > 100000) {
                if (v) error = "--bench-frames needs a frame count from 1 to 100000";
                return false;
            }
        } else if (arg == "--bench-move") {
            const std::string* from = value(arg);
            if (!from) return false;
            out.benchFrom = *from;
            const std::string* to = value(arg);
            if (!to) return false;
            out.benchTo = *to;
        } else if (arg == "--quit-after") {
            const std::string* v = value(arg);
            if (!v || !number(*v, out.quitAfter) || !(out.quitAfter > 0) || out.quitAfter > 86400) {
                if (v) error = "--quit-after needs seconds from 0 to 86400";
                return false;
            }
        } else if (arg == "--script") {
            if (!path(arg, out.script)) return false;
        } else {
            error = "unknown argument " + arg;
            return false;
        }
    }
    if (out.screenshot.empty() && out.benchFrames == 0 && !out.script.empty()) {
        error = "--script is for --screenshot or --bench-frames";
        return false;
    }
    if (out.benchFrames == 0 && !out.benchFrom.empty()) {
        error = "--bench-move is for --bench-frames";
        return false;
    }
    return true;
}

std::string checkGameOptionPaths(const GameOptions& options) {
    if (options.levelsDir) {
        if (std::string problem = folderProblem("--levels", *options.levelsDir); !problem.empty()) return problem;
    }
    std::error_code ec;
    if (options.dataDir && std::filesystem::exists(*options.dataDir, ec) &&
        !std::filesystem::is_directory(*options.dataDir, ec)) {
        return "--data-dir: " + *options.dataDir + " is a file, not a folder";
    }
    if (!options.script.empty()) {
        const auto status = std::filesystem::status(options.script, ec);
        if (!std::filesystem::exists(status)) return "--script: no file " + options.script;
        if (std::filesystem::is_directory(status)) return "--script: " + options.script + " is a folder, not a script";
    }
    if (!options.screenshot.empty()) {
        const std::filesystem::path picture(options.screenshot);
        if (std::filesystem::is_directory(picture, ec)) return "--screenshot: " + options.screenshot + " is a folder";
        const std::filesystem::path folder = picture.has_parent_path() ? picture.parent_path() : ".";
        if (std::string problem = folderProblem("--screenshot", folder.string()); !problem.empty()) return problem;
    }
    return {};
}

int chooseMultisamples(const GameOptions& options) {
    if (options.msaa >= 0) return options.msaa;
    // Without a render node the GL driver can only be a software one.
    std::error_code ec;
    const bool gpu = std::filesystem::exists("/dev/dri", ec) && !std::filesystem::is_empty("/dev/dri", ec);
    return gpu ? 4 : 0;
}

}  // namespace bs::desktop
