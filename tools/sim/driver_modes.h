// The driver modes of ballsort-sim, chosen on its command line instead of a script:
//
//   ballsort-sim --autoplay FROM-TO [--levels DIR] [--seed N] [--ad-fill F] [--verbose] [--list-buttons]
//                [--services FILE --data-dir DIR]: analytics through the desktop game's queue and upload
//                [--think SECONDS]: about that much game time before each move (a player's pace)
//     --list-buttons plays level FROM only and lists the buttons visible at its start and end.
//   ballsort-sim --monkey SEED [--frames N] [--minutes M] [--levels DIR] [--ad-fill F] [--trace]
//     --minutes M runs seeds SEED, SEED+1, ... of N frames each until M minutes have passed, then
//     prints the totals.
//   --ad-fill never|always|random|per-seed: how the ad network answers loads (autoplay_host.h);
//     default never.
#pragma once

#include <optional>

namespace bs::sim {

// The exit status when the command line asked for a driver mode, nothing when it did not.
std::optional<int> runDriverMode(int argc, char** argv);

}  // namespace bs::sim
