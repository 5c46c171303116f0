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

#include "solver/solver_state.h"

namespace bs::solver::detail {

// Vertex-disjoint cycles of the graph `adj` (bit d of entry c: an edge c -> d) among `alive`,
// found shortest first: a packing, so never more than the most disjoint cycles the graph has.
// Counting stops at `cap`: callers that only care whether there are fewer than `cap` cycles
// skip finding the rest (one that there is any at all costs no search).
int disjointCycles(const std::array<std::uint16_t, 16>& adj, std::uint16_t alive, int cap = 16);

class LowerBound {
public:
    // finalBuckets[c]: how many buckets colour code c fills at the end (its ball count / 4).
    explicit LowerBound(const std::array<int, 16>& finalBuckets);

    // Not thread-safe: it remembers recent cycle counts. Each solve has its own.
    int operator()(const State& state, int n) const;

    // What the bounds of all children of one board share, so that each child's bound costs only
    // the two buckets its move changed. Filled by prepare().
    struct Parent {
        State state;
        int n = 0;
        bool incremental = false;  // false: children are bounded from scratch
        int saved = 0;             // moves saved against "every ball moves once"
        std::uint16_t firm = 0;    // colours whose best bucket is strictly best
        int cycles = 0;            // disjoint blocking cycles among them
        std::array<std::uint8_t, 16> best{};
        std::array<std::uint16_t, 16> junk{};                        // of the best bucket, for firm colours
        std::array<std::array<std::uint8_t, 4>, 16> savers{};  // per colour: buckets that save moves
        // Their keep and junk, copied here: each child reads them for the colours its move touched.
        std::array<std::array<std::uint8_t, 4>, 16> saverKeep{};
        std::array<std::array<std::uint16_t, 4>, 16> saverJunk{};
        std::array<std::uint8_t, 16> saverCount{};
    };
    void prepare(const State& state, int n, Parent& parent) const;

    // A child's bound in two steps: first without the blocking cycles, which costs little and is
    // a lower bound itself, enough to drop most children that cannot beat the search's cap; then
    // the cycles, for the children that remain.
    struct ChildBound {
        int base = 0;                          // the bound without blocking cycles
        std::uint16_t firm = 0;                // the child's firm colours
        std::array<std::uint8_t, 2> colour{};  // firm colours whose best bucket differs from the parent's
        std::array<std::uint16_t, 2> junk{};   // their best buckets' blockers
        std::uint8_t changed = 0;              // entries of colour and junk in use
        bool sameGraph = true;                 // the parent's blocking graph, and so its cycles, stand
    };
    // For the child that `parent.state` becomes when the move from position `from` to position
    // `to` leaves their codes as `fromCode` and `toCode`. Only for a parent prepared as incremental.
    ChildBound childBase(const Parent& parent, int from, BucketCode fromCode, int to, BucketCode toCode) const;
    int childBound(const Parent& parent, const ChildBound& base) const;

    // The bound above, raised where the homes of all colours together force more moves: a
    // sharper bound that costs far more, for the boards a proof is about to expand (see
    // solver_home_bound.cpp). Never below operator().
    int sharp(const State& state, int n) const;

    // Both steps at once; `child` is the child board, sorted, for parents bounded from scratch.
    int child(const Parent& parent, int from, BucketCode fromCode, int to, BucketCode toCode, const State& child) const;

private:
    using Graph = std::array<std::uint16_t, 16>;  // bit d of entry c: c's kept bucket holds a d above its run
    struct CycleMemo {
        std::array<std::uint64_t, 4> graph{};  // the Graph's bytes, compared as words
        int cycles = 0;                         // disjoint cycles found in it
    };
    // Neighbouring boards mostly share their graph of blocking colours, and counting its cycles is
    // the dearest part of the bound: the counts of recent graphs, by a hash of the graph.
    int cyclesOf(const Graph& graph, std::uint16_t vertices) const;
    // Disjoint cycles among the firm colours, whose best buckets hold the colours in `junk`.
    int blockingCycles(const std::array<std::uint16_t, 16>& junk, std::uint16_t firm) const;
    static constexpr int kMemoBits = 12;

    std::array<int, 16> finalBuckets_{};
    int totalBalls_ = 0;
    bool allSingle_ = true;
    mutable std::vector<CycleMemo> memo_;
};

}  // namespace bs::solver::detail
