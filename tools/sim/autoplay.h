// ballsort-sim --autoplay FROM-TO: plays levels FROM to TO in order with the solver's moves, through
// real taps on the tubes and a press of the completion screen's next-level button, across the scene
// reloads between them. After each level it checks what the completion sequence promises: the level
// index one up, the coins up by one of the controller's coin amounts (eleven times it after a
// tenfold deal), the reward-bar total up by the level's share (back to 0 once it reaches 100). Ends
// with one summary line.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>

#include "autoplay_host.h"

namespace bs::sim {

struct AutoplayOptions {
    int from = 0, to = 599;
    std::string levelsDir;  // empty: the game's own levels
    uint64_t seed = 1;
    // How ad loads answer. With ads, the player closes every full-screen ad as soon as it offers its
    // close button, and takes the tenfold deal on about half the levels that offer it, watching the
    // ad to the end; the level then pays eleven times its coins.
    AdFill adFill = AdFill::Never;
    bool verbose = false;   // one line per level
    // Instead of playing on: list the buttons a player can press on level FROM, at its start and
    // once it is finished ("button start|end NAME X Y", screen pixels of a 1080 x 1920 screen), for
    // drivers of the real window.
    bool listButtons = false;
    // With a services file: the game's analytics events go through the desktop game's durable queue
    // (its file in `dataDir`) and its upload to the file's ClickHouse address, and the run waits for
    // the upload at the end (`./x analytics` plays its sessions so).
    std::string servicesFile, dataDir;
    // Before each move the player thinks for about this many seconds of game time (each pause drawn
    // from half to one and a half times it by a generator of its own, seeded from `seed`, so the
    // run's other choices stay as without it). 0: moves follow each other at once.
    double thinkSeconds = 0;
};

// "FROM-TO" or "N"; false when it is neither.
bool parseLevelRange(const std::string& text, int& from, int& to);

// Returns the exit status: 0 when every level was finished and every check held, 1 otherwise.
int runAutoplay(const AutoplayOptions& options, std::ostream& out, std::ostream& err);

}  // namespace bs::sim
