// Admissible lower bound on the moves a board still needs.
//
// Every ball moves at least once, except balls that never leave their bucket. A ball that never
// moves keeps every ball under it in place too, and its bucket must end full of its colour; so the
// unmoved balls of a bucket are part of its bottom run, and a colour that ends in a single bucket
// keeps unmoved balls in at most one bucket. If colour c keeps bucket R, every c ball that sits in
// R above a ball of another colour has to leave R and come back: two moves, not one.
//
// Hence, for a colour with one final bucket, keeping bucket R saves (run of R) - (c balls stranded
// above the run) moves against "every ball moves once"; the bound takes the best bucket per colour
// (or none). A colour with m > 1 final buckets may keep m buckets, and stranded balls may travel to
// another of its buckets in one move, so only the runs count there.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "board/solver_state.h"

namespace bs::solver::detail {

class LowerBound {
public:
    // finalBuckets[c]: how many buckets colour code c fills at the end (its ball count / 4).
    explicit LowerBound(const std::array<int, 16>& finalBuckets);

    // Not thread-safe: it remembers recent cycle counts. Each solve has its own.
    int operator()(const State& state, int n) const;

private:
    using Graph = std::array<std::uint16_t, 16>;  // bit d of entry c: c's kept bucket holds a d above its run
    struct CycleMemo {
        Graph graph{};
        int cycles = 0;  // disjoint cycles found in `graph`
    };
    // Neighbouring boards mostly share their graph of blocking colours, and counting its cycles is
    // the dearest part of the bound: the counts of recent graphs, by a hash of the graph.
    int cyclesOf(const Graph& graph, std::uint16_t vertices) const;

    std::array<int, 16> finalBuckets_{};
    int totalBalls_ = 0;
    bool allSingle_ = true;
    mutable std::vector<CycleMemo> memo_;
};

}  // namespace bs::solver::detail
