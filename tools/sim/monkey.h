// ballsort-sim --monkey SEED: a seeded, reproducible stream of what a restless player and a phone do
// to the game: taps on the tubes and anywhere on the screen, presses of every button that is visible
// at the time (found by scanning the scene, so new screens are covered without a change here), key
// presses, waits, scene reloads on random levels and restarts of the application. With ads filling,
// it also plays the full-screen ads' viewer (watches to the end, closes early) and the network at
// its worst (a reward reported twice or after the close, a load answered late). After every frame
// the invariants of the board and the store are checked (monkey_invariants.h), and that no show of
// a rewarded ad paid its tenfold reward twice; the first broken one stops the run with the seed, the
// frame and the command that replays it.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>

#include "autoplay_host.h"

namespace bs::sim {

struct MonkeyOptions {
    uint64_t seed = 1;
    uint64_t frames = 20000;  // the run ends after this many frames
    std::string levelsDir;    // empty: the game's own levels
    bool trace = false;       // one line per event, for replays
    AdFill adFill = AdFill::Never;
};

struct MonkeyTally {
    uint64_t events = 0, frames = 0, bucketTaps = 0, screenTaps = 0, buttonPresses = 0, keys = 0, waits = 0,
             reloads = 0, restarts = 0, levelEnds = 0, failures = 0, adsShown = 0, adViewerEvents = 0,
             networkFaults = 0;
};

// Runs one seeded stream; prints one summary line on `out` and any broken invariant on `err`.
// Returns the exit status: 0 when every invariant held.
int runMonkey(const MonkeyOptions& options, std::ostream& out, std::ostream& err, MonkeyTally* tally = nullptr);

}  // namespace bs::sim
