/*
 * Turns the command line into one autoplay run, one monkey run or a timed series of monkey runs. A
 * first pass over the arguments only finds the mode, so other command lines can be handed back
 * untouched; a second pass fills the option structs of both drivers, whatever the order of the
 * options. Checks that span several options wait until that pass is over. A bad command line ends
 * in usage() with status 2, otherwise the driver's own status is returned.
 */
#include "driver_modes.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

#include "autoplay.h"
#include "monkey.h"

namespace bs::sim {

namespace {

bool wholeNumber(const std::string& text, unsigned long long& out) {
    char* end = nullptr;
    out = std::strtoull(text.c_str(), &end, 10);
    // strtoull accepts a minus sign and wraps the value, hence the test for it. Text such as "12x"
    // fails because `end` stops at the x, and empty text needs its own test because `end` then
    // already points at the terminator. `out` is written even when the result is false.
    return !text.empty() && text[0] != '-' && *end == 0;
}

int usage(const std::string& problem) {
    std::cerr << "ballsort-sim: " << problem << "\n"
              << "usage: ballsort-sim --autoplay FROM-TO [--levels DIR] [--seed N] [--ad-fill F] [--verbose] [--list-buttons]\n"
              << "                    [--services FILE --data-dir DIR]  (analytics through the real queue and upload)\n"
              << "                    [--think SECONDS]  (about that much game time before each move; default 0)\n"
              << "       ballsort-sim --monkey SEED [--frames N] [--minutes M] [--levels DIR] [--ad-fill F] [--trace]\n"
              << "       --ad-fill never|always|random|per-seed: how ad loads answer (default never)\n";
    // Distinct from the drivers' 0 and 1, so a script can tell a mistyped command from a failed
    // run.
    return 2;
}

// Takes the options by value because the seed moves on with each run; the caller's copy stays as
// it was.
int monkeyForMinutes(MonkeyOptions options, double minutes) {
    using Clock = std::chrono::steady_clock;
    // ratio<60> makes the unit a minute, and the double keeps fractions: 0.5 gives 30 seconds. The
    // steady clock is not disturbed by changes to the system time.
    const auto end = Clock::now() + std::chrono::duration<double, std::ratio<60>>(minutes);
    MonkeyTally total;
    uint64_t runs = 0;
    int status = 0;
    // The clock is read only between runs, so at least one run happens and the last one finishes
    // even when it passes the limit.
    do {
        MonkeyTally one;
        // A failed run does not stop the series; or-ing the statuses keeps its 1 through later
        // successes.
        status |= runMonkey(options, std::cout, std::cerr, &one);
        ++runs;
        total.events += one.events, total.frames += one.frames, total.bucketTaps += one.bucketTaps;
        total.screenTaps += one.screenTaps, total.buttonPresses += one.buttonPresses, total.keys += one.keys;
        total.reloads += one.reloads, total.restarts += one.restarts, total.levelEnds += one.levelEnds;
        total.failures += one.failures;
        total.adsShown += one.adsShown, total.adViewerEvents += one.adViewerEvents, total.networkFaults += one.networkFaults;
        ++options.seed;
    } while (Clock::now() < end);
    // Tube taps and screen taps are added into one figure here. The ad mode is printed as
    // requested, so per-seed stays "per-seed", because each run of the series may resolve it
    // differently.
    std::printf("monkey total: %llu runs, %llu events, %llu frames, %llu taps, %llu button presses, %llu keys, "
                "%llu scene reloads, %llu restarts, %llu level ends, %llu failures; ads %s: %llu full-screen ads "
                "shown, %llu viewer events, %llu network faults\n",
                (unsigned long long)runs, (unsigned long long)total.events, (unsigned long long)total.frames,
                (unsigned long long)(total.bucketTaps + total.screenTaps), (unsigned long long)total.buttonPresses,
                (unsigned long long)total.keys, (unsigned long long)total.reloads, (unsigned long long)total.restarts,
                (unsigned long long)total.levelEnds, (unsigned long long)total.failures, adFillName(options.adFill),
                (unsigned long long)total.adsShown, (unsigned long long)total.adViewerEvents,
                (unsigned long long)total.networkFaults);
    return status;
}

}  // namespace

std::optional<int> runDriverMode(int argc, char** argv) {
    bool autoplay = false, monkey = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        autoplay |= arg == "--autoplay";
        monkey |= arg == "--monkey";
    }
    // Neither mode was asked for: the caller carries on with its other ways of running.
    if (!autoplay && !monkey) return std::nullopt;
    if (autoplay && monkey) return usage("--autoplay and --monkey are two different runs");

    AutoplayOptions play;
    MonkeyOptions chaos;
    double minutes = 0;
    std::string levels;
    unsigned long long number = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        // Only a look ahead. Each branch that uses the value steps `i` past it: in "--autoplay 3-5
        // --verbose", the loop goes from --autoplay straight to --verbose. A new option with a
        // value needs the same ++i, or its value is read as an option.
        const std::string value = hasValue ? argv[i + 1] : "";
        // Options without a value are tested before the hasValue check, so that they may stand
        // last on the line.
        if (arg == "--verbose") {
            play.verbose = true;
        } else if (arg == "--list-buttons") {
            play.listButtons = true;
        } else if (arg == "--trace") {
            chaos.trace = true;
        } else if (!hasValue) {
            return usage("unknown or incomplete option " + arg);
        } else if (arg == "--autoplay") {
            if (!parseLevelRange(value, play.from, play.to)) return usage("--autoplay needs FROM-TO within 0-599, not " + value);
            ++i;
        } else if (arg == "--monkey") {
            if (!wholeNumber(value, number)) return usage("--monkey needs a seed, not " + value);
            // The monkey's seed comes from here alone; --seed sets the autoplay's.
            chaos.seed = number;
            ++i;
        } else if (arg == "--frames") {
            if (!wholeNumber(value, number) || number == 0) return usage("--frames needs a frame count, not " + value);
            chaos.frames = number;
            ++i;
        } else if (arg == "--minutes") {
            minutes = std::atof(value.c_str());
            // Written as a negation so that NaN is refused too. Text that is no number reads as 0
            // and is refused the same way.
            if (!(minutes > 0)) return usage("--minutes needs a positive number, not " + value);
            ++i;
        } else if (arg == "--seed") {
            if (!wholeNumber(value, number)) return usage("--seed needs a whole number, not " + value);
            play.seed = number;
            ++i;
        } else if (arg == "--ad-fill") {
            AdFill fill;
            if (!parseAdFill(value, fill)) return usage("--ad-fill needs never, always, random or per-seed, not " + value);
            // Set for both drivers, as are the level folder and its default further down, so the
            // branch need not know which mode runs.
            play.adFill = chaos.adFill = fill;
            ++i;
        } else if (arg == "--think") {
            char* end = nullptr;
            play.thinkSeconds = std::strtod(value.c_str(), &end);
            // The negated range also catches NaN, which strtod accepts as a number. Both 0 and 60
            // are allowed.
            if (value.empty() || *end != 0 || !(play.thinkSeconds >= 0 && play.thinkSeconds <= 60))
                return usage("--think needs seconds from 0 to 60, not " + value);
            ++i;
        } else if (arg == "--services") {
            play.servicesFile = value;
            ++i;
        } else if (arg == "--data-dir") {
            play.dataDir = value;
            ++i;
        } else if (arg == "--levels") {
            levels = value;
            ++i;
        } else {
            return usage("unknown option " + arg);
        }
    }
    play.levelsDir = chaos.levelsDir = levels;
    // The two tests differ exactly when one option is given without the other; both or neither
    // pass.
    if (play.servicesFile.empty() != play.dataDir.empty())
        return usage("--services and --data-dir go together (the analytics queue's file lives in DIR)");
    if (autoplay) return runAutoplay(play, std::cout, std::cerr);
    // Zero can only mean that --minutes was not given, since the parser refuses it as a value.
    if (minutes > 0) return monkeyForMinutes(chaos, minutes);
    return runMonkey(chaos, std::cout, std::cerr);
}

}  // namespace bs::sim
