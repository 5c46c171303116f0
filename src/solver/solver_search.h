// Best-first search over packed board states: A* for proofs, weighted towards the bound for quick
// solutions that then cap the proof search.
//
// Moves never generated, each because it cannot be part of a shortest solution:
//  - a lone ball into an empty bucket: the board is the same up to bucket order;
//  - onto a second bucket with the same contents as one already tried, or from a second source
//    with the same contents: the boards reached are the same up to bucket order;
//  - the ball that the previous move dropped: moving it on from X to Y after it came from Z equals
//    one move Z -> Y (Y had room and was untouched), or undoes the previous move when Y is Z.
#pragma once

#include <chrono>
#include <cstdint>
#include <limits>
#include <vector>

#include "solver/solver_lower_bound.h"
#include "solver/solver_state.h"

namespace bs::solver::detail {

struct SearchOptions {
    // A board's key is g * gWeight + h * hWeight. Both 1: admissible A*, which proves what it finds;
    // hWeight above gWeight: greedier, for quick solutions.
    int gWeight = 1;
    int hWeight = 1;
    int upperBound = std::numeric_limits<int>::max();  // only solutions shorter than this are wanted
    std::uint64_t stateBudget = 0;                   // distinct states stored at most
    std::uint64_t examineBudget = std::numeric_limits<std::uint64_t>::max();  // boards one move away looked at
    std::chrono::steady_clock::time_point deadline = std::chrono::steady_clock::time_point::max();
    bool sharpBound = true;  // admissible searches check LowerBound::sharp before expanding a board

    bool admissible() const { return gWeight == 1 && hWeight == 1; }
};

struct SearchOutcome {
    enum class Kind { Found, Exhausted, OutOfBudget };
    Kind kind = Kind::Exhausted;
    std::vector<State> path;  // root first, finished board last (Found only)
    bool proven = false;      // Found by an admissible search: no shorter solution exists
    int lowerBound = 0;       // admissible searches only: no solution is shorter than this
    std::uint64_t states = 0;    // distinct states stored
    std::uint64_t examined = 0;  // boards one move from an expanded state looked at
};

SearchOutcome bestFirstSearch(const State& root, int n, const LowerBound& bound, const SearchOptions& options);

}  // namespace bs::solver::detail
