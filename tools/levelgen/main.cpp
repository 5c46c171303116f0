// ballsort-levelgen: makes the game's 600 levels (assets/levels/container_1..4.json and
// report.csv, with this run's solve times in the uncommitted solve_times.csv, and the game's table
// of their shortest solutions, src/assist/shipped_solutions_data.cpp) or checks an existing folder
// of containers.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "level_files.h"
#include "level_generator.h"
#include "solutions_source.h"

namespace {

using namespace bs::levelgen;
using Clock = std::chrono::steady_clock;

// Printed to stdout for --help, and to stderr below the message when the arguments are wrong.
constexpr const char* kUsage =
    "usage: ballsort-levelgen [--out DIR] [--solutions FILE] [--seed N] [--threads N]\n"
    "       ballsort-levelgen --verify DIR [--threads N]\n"
    "\n"
    "Makes the game's 600 levels: container_1.json .. container_4.json (150 levels each) and\n"
    "report.csv in DIR (default: the source tree's assets/levels). Every level is solved and kept\n"
    "only with a proven shortest solution; the same seed gives the same files, byte for byte. The\n"
    "time each proof took goes to solve_times.csv beside them, which git ignores. The proven\n"
    "solutions go to the game's source, compiled in so that a level start knows its par at once.\n"
    "\n"
    "  --out DIR      where to write (created when missing)\n"
    "  --solutions FILE\n"
    "                 where the game's source of the solutions goes (default: the source tree's\n"
    "                 src/assist/shipped_solutions_data.cpp, or shipped_solutions_data.cpp in\n"
    "                 the --out folder when one is given)\n"
    "  --seed N       seed of the level draws (default 1)\n"
    "  --threads N    solver threads (default: all hardware threads)\n"
    "  --verify DIR   check the containers in DIR instead: the game loader's checks, no bucket\n"
    "                 complete at the start, and a solution for every level; exits 1 naming the\n"
    "                 first failing level and why\n"
    "  --help         this text\n";

// The parsed command line. An empty verify selects generation, and a non-empty error means the
// other fields must not be used, because parsing stopped partway.
struct Arguments {
    std::filesystem::path out = std::filesystem::path(BALLSORT_ASSETS_DIR) / "levels";
    // Needed because the path alone cannot tell a given --out from the default, and that decides
    // where the solutions source goes.
    bool outGiven = false;
    // Stays empty while options are read; parse fills in the default at the end, so --out and
    // --solutions may come in either order.
    std::filesystem::path solutions;
    std::filesystem::path verify;
    std::uint64_t seed = 1;
    // 0 stands for "not given"; --threads itself refuses 0.
    int threads = 0;
    bool help = false;
    std::string error;
};

// Accepts plain digits only, so a sign or a space, which stoull would let through, is refused. The
// limit of 19 digits keeps stoull from throwing: 9999999999999999999 still fits 64 bits, while 20
// digits may not. On failure `out` keeps its old value, so the seed's default survives.
bool parseNumber(const std::string& text, std::uint64_t& out) {
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos || text.size() > 19) return false;
    out = std::stoull(text);
    return true;
}

// Reads the options from left to right and stops at the first error; a repeated option overrides
// the earlier one. --help does not end the loop, so a mistake after it is still reported.
Arguments parse(int argc, char** argv) {
    Arguments a;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Takes the next argument and moves i past it, so the loop does not read the value as an
        // option. When there is none it sets a.error and returns an empty string, which is why
        // callers test a.error before judging the value.
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) {
                a.error = arg + " needs a value";
                return {};
            }
            return argv[++i];
        };
        if (arg == "--help" || arg == "-h") {
            a.help = true;
        } else if (arg == "--out") {
            a.out = value();
            a.outGiven = true;
        } else if (arg == "--solutions") {
            a.solutions = value();
            // Reached with an explicitly empty argument; when the value is missing altogether, the
            // message from value() is kept.
            if (a.solutions.empty() && a.error.empty()) a.error = "--solutions needs a file";
        } else if (arg == "--verify") {
            a.verify = value();
            if (a.verify.empty() && a.error.empty()) a.error = "--verify needs a folder";
        } else if (arg == "--seed") {
            const std::string v = value();
            if (a.error.empty() && !parseNumber(v, a.seed)) a.error = "--seed takes a whole number, not '" + v + "'";
        } else if (arg == "--threads") {
            const std::string v = value();
            std::uint64_t n = 0;
            // The upper limit also keeps the narrowing to int below exact for accepted values.
            if (a.error.empty() && (!parseNumber(v, n) || n < 1 || n > 256)) {
                a.error = "--threads takes a number from 1 to 256, not '" + v + "'";
            }
            a.threads = int(n);
        } else {
            a.error = "unknown argument '" + arg + "'";
        }
        // Leaving here keeps a later argument from replacing the first error.
        if (!a.error.empty()) break;
    }
    // A run into another folder leaves the source tree alone.
    if (a.solutions.empty())
        a.solutions = a.outGiven ? a.out / kSolutionsSourceFileName : std::filesystem::path(BALLSORT_SOLUTIONS_SOURCE);
    return a;
}

// One line, rewritten in place; only when the count moved.
void showProgress(const char* what, int done, int total) {
    // Starts at -1 so that a first count of 0 is shown too. One static is enough, since a run
    // either verifies or generates.
    static int last = -1;
    if (done == last) return;
    last = done;
    std::fprintf(stderr, "\rballsort-levelgen: %s %d/%d levels", what, done, total);
    std::fflush(stderr);
}

// Checks the folder, then sums up what the solver found. Returns 0 when all levels pass and 1 on
// failure, with the reason on stderr; the summary goes to stdout.
int runVerify(const Arguments& a) {
    const auto start = Clock::now();
    // hardware_concurrency may return 0 when the count is unknown, so at least one thread is asked
    // for.
    const int threads = a.threads > 0 ? a.threads : int(std::max(1u, std::thread::hardware_concurrency()));
    const VerifyResult r =
        verifyLevelFiles(a.verify, threads, [](int done, int total) { showProgress("verifying", done, total); });
    // Ends the progress line, which is rewritten without a newline, so that the next message
    // starts on its own line.
    std::fprintf(stderr, "\n");
    if (!r.ok()) {
        std::fprintf(stderr, "ballsort-levelgen: verify failed: %s\n", r.error.c_str());
        return 1;
    }
    int proven = 0;
    std::size_t longest = 0;
    for (const VerifiedLevel& v : r.levels) {
        // Adds the flag as 0 or 1. A level can pass with a solution that is not proven shortest,
        // so this may end below the number of levels.
        proven += v.solution.proven_optimal;
        longest = std::max(longest, v.solution.moves.size());
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    std::printf("verified %zu levels in %s: all solvable, %d with a proven shortest solution, longest %zu moves "
                "(%.2f s)\n",
                r.levels.size(), a.verify.string().c_str(), proven, longest, seconds);
    return 0;
}

// Generates everything in memory first, so a failed generation writes nothing. The containers, the
// solutions source and the check then follow in that order; a failure returns 1 at once and leaves
// the files already written in place.
int runGenerate(const Arguments& a) {
    const auto start = Clock::now();
    GeneratorOptions options;
    options.seed = a.seed;
    // Passed on as it is, so 0 reaches the generator when --threads was not given.
    options.threads = a.threads;
    options.progress = [](int done, int total) { showProgress("generating", done, total); };
    const GenerationResult r = generateLevels(options);
    std::fprintf(stderr, "\n");
    if (!r.ok()) {
        std::fprintf(stderr, "ballsort-levelgen: %s\n", r.error.c_str());
        return 1;
    }
    if (auto error = writeLevelFiles(a.out, r.levels); !error.empty()) {
        std::fprintf(stderr, "ballsort-levelgen: %s\n", error.c_str());
        return 1;
    }
    if (auto error = writeSolutionsSource(a.solutions, r.levels); !error.empty()) {
        std::fprintf(stderr, "ballsort-levelgen: %s\n", error.c_str());
        return 1;
    }
    // Comes after both writes, so a failure here does not undo the solutions source.
    if (auto error = checkWrittenFiles(a.out, r.levels); !error.empty()) {
        std::fprintf(stderr, "ballsort-levelgen: written files fail their check: %s\n", error.c_str());
        return 1;
    }
    int proven = 0, tries = 0;
    // The largest size_t, so the first level's length replaces it in std::min.
    std::size_t shortest = ~std::size_t(0), longest = 0;
    for (const GeneratedLevel& g : r.levels) {
        proven += g.solution.proven_optimal;
        // attempt counts from 0, so a level kept at attempt 2 adds 3 boards.
        tries += g.attempt + 1;
        shortest = std::min(shortest, g.solution.moves.size());
        longest = std::max(longest, g.solution.moves.size());
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    std::printf("wrote %zu levels to %s: %d proven shortest, solutions %zu..%zu moves, %d boards tried (%.2f s)\n",
                r.levels.size(), a.out.string().c_str(), proven, shortest, longest, tries, seconds);
    return 0;
}

}  // namespace

// Exit codes are 0 for success, 1 for a failed run and 2 for wrong arguments. The error is tested
// before help, so --help followed by an unknown argument still ends with 2.
int main(int argc, char** argv) {
    const Arguments a = parse(argc, argv);
    if (!a.error.empty()) {
        std::fprintf(stderr, "ballsort-levelgen: %s\n\n%s", a.error.c_str(), kUsage);
        return 2;
    }
    if (a.help) {
        std::printf("%s", kUsage);
        return 0;
    }
    // --verify wins over the generating options: given together with --out or --seed, those have
    // no effect.
    return a.verify.empty() ? runGenerate(a) : runVerify(a);
}
