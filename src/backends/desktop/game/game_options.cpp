#include "backends/desktop/game/game_options.h"

#include <charconv>
#include <filesystem>
#include <cstdint>
#include <string_view>

namespace bs::desktop {

namespace {

template <class T>
bool number(std::string_view text, T& out) {
    const auto r = std::from_chars(text.data(), text.data() + text.size(), out);
    return r.ec == std::errc() && r.ptr == text.data() + text.size();
}

}  // namespace

const char* gameUsage() {
    return "usage: ballsort [options]\n"
           "  --data-dir DIR         keep saved progress in DIR (default $XDG_DATA_HOME/ballsort,\n"
           "                         or BALLSORT_DATA_DIR when set)\n"
           "  --levels DIR           read the level containers from DIR\n"
           "  --services FILE        services settings (ad units, remote configuration, analytics upload;\n"
           "                         default services.json in the data folder)\n"
           "  --scene N              start in scene N (0 the game, 1 the ad test scene)\n"
           "  --windowed W H         window size in screen points (default 540 960)\n"
           "  --seed N               seed the game's random numbers\n"
           "  --msaa N               multisampling: 0, 2, 4 or 8 samples per pixel (default 4 with a GPU,\n"
           "                         0 on a software renderer, where it halves the frame rate)\n"
           "  --screenshot FILE.png  run --script (ballsort-sim's language), then --after SECONDS of\n"
           "                         game time, save the picture and exit\n"
           "  --after SECONDS        game time to run before the screenshot\n"
           "  --script FILE          script for the screenshot (without one the game just launches)\n"
           "  --bench-frames N       after the script, draw N frames and print their timing as JSON\n"
           "  --help                 this text\n";
}

bool parseGameOptions(int argc, const char* const argv[], GameOptions& out, std::string& error) {
    auto value = [&](int& i, std::string_view name) -> const char* {
        if (i + 1 >= argc) {
            error = std::string(name) + " needs a value";
            return nullptr;
        }
        return argv[++i];
    };
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            out.help = true;
        } else if (arg == "--data-dir") {
            const char* v = value(i, arg);
            if (!v) return false;
            out.dataDir = v;
        } else if (arg == "--levels") {
            const char* v = value(i, arg);
            if (!v) return false;
            out.levelsDir = v;
        } else if (arg == "--services") {
            const char* v = value(i, arg);
            if (!v) return false;
            out.servicesFile = v;
        } else if (arg == "--scene") {
            const char* v = value(i, arg);
            if (!v || !number(v, out.scene) || out.scene < 0) {
                if (error.empty()) error = "--scene needs a scene number";
                return false;
            }
        } else if (arg == "--windowed") {
            const char* w = value(i, arg);
            const char* h = w ? value(i, arg) : nullptr;
            if (!h || !number(w, out.width) || !number(h, out.height) || out.width < 64 || out.height < 64 ||
                out.width > 8192 || out.height > 8192) {
                error = "--windowed needs a width and a height from 64 to 8192";
                return false;
            }
        } else if (arg == "--seed") {
            const char* v = value(i, arg);
            uint64_t seed = 0;
            if (!v || !number(v, seed)) {
                if (error.empty()) error = "--seed needs a whole number";
                return false;
            }
            out.seed = seed;
        } else if (arg == "--screenshot") {
            const char* v = value(i, arg);
            if (!v) return false;
            out.screenshot = v;
        } else if (arg == "--after") {
            const char* v = value(i, arg);
            if (!v || !number(v, out.after) || !(out.after >= 0) || out.after > 3600) {
                if (error.empty()) error = "--after needs seconds from 0 to 3600";
                return false;
            }
        } else if (arg == "--msaa") {
            const char* v = value(i, arg);
            if (!v || !number(v, out.msaa) || (out.msaa != 0 && out.msaa != 2 && out.msaa != 4 && out.msaa != 8)) {
                if (error.empty()) error = "--msaa needs 0, 2, 4 or 8";
                return false;
            }
        } else if (arg == "--bench-frames") {
            const char* v = value(i, arg);
            if (!v || !number(v, out.benchFrames) || out.benchFrames < 1 || out.benchFrames > 100000) {
                if (error.empty()) error = "--bench-frames needs a frame count from 1 to 100000";
                return false;
            }
        } else if (arg == "--script") {
            const char* v = value(i, arg);
            if (!v) return false;
            out.script = v;
        } else {
            error = "unknown argument " + std::string(arg);
            return false;
        }
    }
    if (out.screenshot.empty() && out.benchFrames == 0 && !out.script.empty()) {
        error = "--script is for --screenshot or --bench-frames";
        return false;
    }
    return true;
}

int chooseMultisamples(const GameOptions& options) {
    if (options.msaa >= 0) return options.msaa;
    // Without a render node the GL driver can only be a software one.
    std::error_code ec;
    const bool gpu = std::filesystem::exists("/dev/dri", ec) && !std::filesystem::is_empty("/dev/dri", ec);
    return gpu ? 4 : 0;
}

}  // namespace bs::desktop
