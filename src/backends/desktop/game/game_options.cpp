/*
 * Turns the command line into GameOptions and checks the result. The arguments are first split
 * into names and values, then each name is looked up in one table whose entry reads its own values
 * through OptionValues, moving the parser's position past them. The usage text is built from the
 * same table, so an option and its help are edited together. Parsing does not touch the disk;
 * checkGameOptionPaths does that afterwards, on the finished options.
 */
#include "backends/desktop/game/game_options.h"

#include <charconv>
#include <cstdint>
#include <filesystem>
#include <string_view>
#include <vector>

#include "backends/script/script_runner.h"
#include "content/catalogue_scene.h"
#include "content/debug_scene.h"

namespace bs::desktop {

namespace {

// The whole text must be the number: "12" passes, while "12x", " 12", "+12" and an empty text
// fail, as does a value too large for T. from_chars also ignores the locale, so the decimal point
// is a dot everywhere.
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

// Only the first "=" splits, so "--data-dir=a=b" gives "--data-dir" and "a=b". An argument without
// the leading "--" stays whole even if it contains "=". "--windowed=540 960" becomes three
// arguments, the middle one attached, and reads just like the spaced form.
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

// Returns an empty string when `dir` is a folder, else the message to show. The error_code form of
// status keeps a bad path from throwing.
std::string folderProblem(const std::string& flag, const std::string& dir) {
    std::error_code ec;
    const auto status = std::filesystem::status(dir, ec);
    if (!std::filesystem::exists(status)) return flag + ": no folder " + dir;
    if (!std::filesystem::is_directory(status)) return flag + ": " + dir + " is a file, not a folder";
    return {};
}

// The values of the option being read. Each read that fails leaves its reason in `error`.
class OptionValues {
public:
    // `at` is the parser's own loop index, held by reference, so reading a value also makes the
    // loop skip it. The name is copied now because the index moves on with each value read.
    OptionValues(const std::vector<Argument>& args, size_t& at, std::string& error)
        : args_(args), at_(at), error_(error), name_(args[at].text) {}

    // The next argument as this option's value: an attached one, or any that is not an option.
    const std::string* next() {
        // An attached value is taken whatever it looks like, so "--script=--odd" works where
        // "--script --odd" is refused. A single dash does not count as an option here: "--after
        // -5" hands over "-5", which the range check then rejects. On failure the index stays
        // where it was.
        if (at_ + 1 >= args_.size() || (!args_[at_ + 1].attached && args_[at_ + 1].text.starts_with("--"))) {
            error_ = name_ + " needs a value";
            return nullptr;
        }
        return &args_[++at_].text;
    }
    // A file or folder name may not be empty: "" would silently mean the default.
    bool path(std::string& into, const char* kind) {
        const std::string* v = next();
        if (!v) return false;
        if (v->empty()) return fail(name_ + " needs a " + kind);
        into = *v;
        return true;
    }
    // A number that `fits`; `message` when the value is not one.
    template <class T, class Fits>
    bool number(T& into, const char* message, Fits fits) {
        const std::string* v = next();
        if (!v) return false;
        // The qualified name is needed because this member hides the free function. `into` already
        // holds the number when `fits` turns it down, so the options must not be used after a
        // failed parse.
        if (!bs::desktop::number(*v, into) || !fits(into)) return fail(message);
        return true;
    }
    bool fail(const std::string& message) {
        error_ = message;
        return false;
    }

private:
    const std::vector<Argument>& args_;
    size_t& at_;
    std::string& error_;
    std::string name_;
};

// One option of the command line: its name, its lines of the usage text (none for an alias), and
// how it reads its values into the options.
struct Option {
    const char* name;
    const char* usage;
    // When false, the parser refuses a value attached with "=" before `read` is called.
    bool takesValues;
    // Returns false with the reason already set through `in`. A plain function pointer, so the
    // lambdas in the table may not capture anything.
    bool (*read)(OptionValues& in, GameOptions& out);
};

// The order here is the order of the help text. To add an option, add an entry: the lookup, the
// parser and the usage text all walk this table. A rule that involves two options belongs after
// the loop in parseGameOptions instead, since the other option may not have been read yet.
const Option kOptions[] = {
    {"--data-dir",
     "  --data-dir DIR         keep saved progress in DIR (default $XDG_DATA_HOME/ballsort,\n"
     "                         or BALLSORT_DATA_DIR when set); with --screenshot, the script's\n"
     "                         store (without it a screenshot never touches saved progress)\n",
     true,
     [](OptionValues& in, GameOptions& out) {
         std::string dir;
         if (!in.path(dir, "folder")) return false;
         out.dataDir = dir;
         return true;
     }},
    {"--levels", "  --levels DIR           read the level containers from DIR\n", true,
     [](OptionValues& in, GameOptions& out) {
         std::string dir;
         if (!in.path(dir, "folder")) return false;
         out.levelsDir = dir;
         return true;
     }},
    {"--services",
     "  --services FILE        services settings (ad units, remote configuration, analytics upload;\n"
     "                         default services.json in the data folder)\n",
     true,
     [](OptionValues& in, GameOptions& out) {
         std::string file;
         if (!in.path(file, "file name")) return false;
         out.servicesFile = file;
         return true;
     }},
    {"--scene",
     "  --scene NAME           start in scene NAME: game (the default), ad-test (the ad test scene),\n"
     "                         debug (the development probes) or catalogue (every bucket and ball\n"
     "                         theme side by side)\n",
     true,
     [](OptionValues& in, GameOptions& out) {
         const std::string* v = in.next();
         if (!v) return false;
         // An unknown name yields no scene and leaves out.scene alone. The check that the game can
         // start in the scene comes later, in PlaySession::initialise.
         const std::optional<int> scene = content::sceneByName(*v);
         if (!scene) return in.fail("--scene needs game, ad-test, debug, catalogue or the number of one of them, not " + *v);
         out.scene = *scene;
         return true;
     }},
    {"--catalogue", "  --catalogue            the same as --scene catalogue\n", false,
     [](OptionValues&, GameOptions& out) {
         out.scene = content::kCatalogueScene;
         return true;
     }},
    {"--windowed", "  --windowed W H         window size in screen points (default 540 960)\n", true,
     [](OptionValues& in, GameOptions& out) {
         const std::string* w = in.next();
         // The height is only asked for when there was a width, and a missing height leaves `h`
         // null, which the test below relies on before it dereferences either pointer.
         const std::string* h = w ? in.next() : nullptr;
         if (!h || !number(*w, out.width) || !number(*h, out.height) || out.width < 64 || out.height < 64 ||
             out.width > 8192 || out.height > 8192)
             return in.fail("--windowed needs a width and a height from 64 to 8192");
         return true;
     }},
    {"--seed", "  --seed N               seed the game's random numbers\n", true,
     [](OptionValues& in, GameOptions& out) {
         // Read into a plain integer first, so the optional is filled only on success. Any 64-bit
         // unsigned value will do, but "-1" does not parse as one.
         uint64_t seed = 0;
         if (!in.number(seed, "--seed needs a whole number", [](uint64_t) { return true; })) return false;
         out.seed = seed;
         return true;
     }},
    {"--msaa",
     "  --msaa N               multisampling: 0, 2, 4 or 8 samples per pixel (default 4 with a GPU,\n"
     "                         0 on a software renderer, where it halves the frame rate)\n",
     true,
     [](OptionValues& in, GameOptions& out) {
         return in.number(out.msaa, "--msaa needs 0, 2, 4 or 8", [](int n) { return n == 0 || n == 2 || n == 4 || n == 8; });
     }},
    {"--full-frames",
     "  --full-frames          draw every frame in full, not from the kept picture of the resting board\n", false,
     [](OptionValues&, GameOptions& out) {
         out.fullFrames = true;
         return true;
     }},
    {"--screenshot",
     "  --screenshot FILE.png  run --script (ballsort-sim's language), then --after SECONDS of\n"
     "                         game time, save the picture and exit\n",
     true, [](OptionValues& in, GameOptions& out) { return in.path(out.screenshot, "file name"); }},
    {"--after", "  --after SECONDS        game time to run before the screenshot\n", true,
     [](OptionValues& in, GameOptions& out) {
         // "nan" parses as a float, but both comparisons are false for it, so it is refused like
         // any value out of range.
         return in.number(out.after, "--after needs seconds from 0 to 3600", [](float s) { return s >= 0 && s <= 3600; });
     }},
    {"--script",
     "  --script FILE          script for the screenshot (without one the game just launches);\n"
     "                         at most 16 MiB, a line at most 64 KiB\n",
     true,
     [](OptionValues& in, GameOptions& out) { return in.path(out.script, "file name"); }},
    {"--bench-frames", "  --bench-frames N       after the script, draw N frames and print their timing as JSON\n", true,
     [](OptionValues& in, GameOptions& out) {
         // As the least count accepted is 1, a benchFrames of 0 can stand for "not given"
         // elsewhere.
         return in.number(out.benchFrames, "--bench-frames needs a frame count from 1 to 100000",
                          [](int n) { return n >= 1 && n <= 100000; });
     }},
    {"--bench-move",
     "  --bench-move A B       during those frames keep moving a ball from bucket A to B and back\n"
     "                         (buckets as the script's tap takes them: a name or #K)\n",
     true,
     [](OptionValues& in, GameOptions& out) {
         // The bucket names are stored as they come; nothing here checks that such buckets exist.
         const std::string* from = in.next();
         if (!from) return false;
         out.benchFrom = *from;
         const std::string* to = in.next();
         if (!to) return false;
         out.benchTo = *to;
         return true;
     }},
    {"--still-backdrop",
     "  --still-backdrop       the water backdrop stands still: an idle board draws no frames and\n"
     "                         the game sleeps until input or a timer (without it, an idle board\n"
     "                         draws 30 frames a second)\n",
     false,
     [](OptionValues&, GameOptions& out) {
         out.stillBackdrop = true;
         return true;
     }},
    {"--quit-after", "  --quit-after SECONDS   play for SECONDS, then log the frames drawn and quit (benchmarks)\n", true,
     [](OptionValues& in, GameOptions& out) {
         return in.number(out.quitAfter, "--quit-after needs seconds from 0 to 86400",
                          [](double s) { return s > 0 && s <= 86400; });
     }},
    {"--help", "  --help                 this text\n", false,
     [](OptionValues&, GameOptions& out) {
         out.help = true;
         return true;
     }},
    {"-h", nullptr, false,
     [](OptionValues&, GameOptions& out) {
         out.help = true;
         return true;
     }},
};

// Names must match in full: an abbreviation such as "--scr" finds nothing, and null is returned.
const Option* findOption(const std::string& name) {
    for (const Option& option : kOptions)
        if (name == option.name) return &option;
    return nullptr;
}

std::string usageText() {
    std::string text = "usage: ballsort [options]       (every --option VALUE may also be written --option=VALUE)\n";
    // An alias has a null usage and must be skipped, as appending a null pointer to a string is
    // undefined.
    for (const Option& option : kOptions)
        if (option.usage) text += option.usage;
    text +=
        "The game needs a display: without one, run it under Xvfb (xvfb-run -a ballsort ...), or set\n"
        "SDL_VIDEODRIVER=offscreen to run with no window at all.\n";
    return text;
}

}  // namespace

// The limits the help text states.
static_assert(script::kMaxScriptBytes == 16u << 20 && script::kMaxScriptLineBytes == 64u << 10);

const char* gameUsage() {
    // Built on the first call and kept until the process ends, so the returned pointer stays valid
    // for callers.
    static const std::string text = usageText();
    return text.c_str();
}

// Reads from left to right and stops at the first error, by when `out` may be partly filled. A
// repeated option overwrites its earlier value. --help does not end the parse, so a bad argument
// after it is still reported.
bool parseGameOptions(int argc, const char* const argv[], GameOptions& out, std::string& error) {
    const std::vector<Argument> args = splitArguments(argc, argv);
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i].text;
        const Option* option = findOption(arg);
        // Looks one argument ahead, so "--windowed" accepts "=540" while "--help=1" is reported
        // under the name of the flag.
        if (option && !option->takesValues && i + 1 < args.size() && args[i + 1].attached) {
            error = arg + " takes no value";
            return false;
        }
        if (args[i].attached) {
            error = "unexpected value " + arg;
            return false;
        }
        if (!option) {
            error = "unknown argument " + arg;
            return false;
        }
        // `i` is passed by reference: after "--windowed 540 960" it stands on "960", and the
        // loop's own step then reaches the next option.
        OptionValues values(args, i, error);
        if (!option->read(values, out)) return false;
    }
    // Checked only now, because --script may come before the option that justifies it.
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

// Goes through the paths in a fixed order, so with several bad ones only the earliest in that
// order is reported.
std::string checkGameOptionPaths(const GameOptions& options) {
    if (options.levelsDir) {
        if (std::string problem = folderProblem("--levels", *options.levelsDir); !problem.empty()) return problem;
    }
    std::error_code ec;
    // A data folder that does not exist yet passes, unlike the levels folder; only something else
    // under that name is an error.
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
        // A bare name such as "shot.png" has no parent path, so the current folder is checked;
        // "out/shot.png" checks "out". The picture itself need not exist.
        const std::filesystem::path folder = picture.has_parent_path() ? picture.parent_path() : ".";
        if (std::string problem = folderProblem("--screenshot", folder.string()); !problem.empty()) return problem;
    }
    return {};
}

int chooseMultisamples(const GameOptions& options) {
    // 0 is a real choice, no multisampling, so only the default of -1 goes on to the detection
    // below.
    if (options.msaa >= 0) return options.msaa;
    // Without a render node the GL driver can only be a software one.
    std::error_code ec;
    const bool gpu = std::filesystem::exists("/dev/dri", ec) && !std::filesystem::is_empty("/dev/dri", ec);
    return gpu ? 4 : 0;
}

}  // namespace bs::desktop
