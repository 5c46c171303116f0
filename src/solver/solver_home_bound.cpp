// The sharp bound: homes of all colours chosen together.
//
// Boards with one final bucket per colour only. Say a solution gives colour c the home H_c (its
// final bucket; distinct colours, distinct homes). A ball that moves exactly once goes straight
// home, and lands there only when every ball of another colour that H_c held at the start has left
// (what it lands on never moves again, so it is all of its colour). Draw an edge c -> d when H_c
// holds a d ball at the start that has to leave: the balls above the kept run when c keeps its run
// in H_c, every ball of another colour when it keeps nothing. Along a cycle c1 -> c2 -> .. -> c1 in
// which some ball of every edge moves only once, ball i (a c(i+1) in H_ci) lands after ball i+1
// left H_c(i+1), that is, strictly later than ball i+1 moves: a contradiction around the cycle. So
// in every cycle some edge has all its balls moving twice, and cycles without a shared colour do
// so with distinct balls: the solution makes at least one move more than "every ball moves once"
// per cycle of a vertex-disjoint packing.
//
// Those foreign balls are never balls of the home's own colour, so the count adds to what the
// homes themselves cost: 4 - keep for a colour keeping its run (keep as in operator()), and for a
// colour that keeps nothing, one more move per ball of its own colour that must leave its home and
// come back. The bound is the least, over all choices of homes, of those costs and the cycles.
//
// Not every choice needs trying. A colour placed in another bucket than one of its best pays at
// least one move over its best, and changing one colour's edges can lower the most disjoint
// cycles by at most one: so each colour with a keep is taken in one of its best buckets, or
// counted as paying one move and left out of the graph. That leaves the colours that keep nothing
// (their homes tried over the buckets no kept colour holds, or over a kept colour's bucket, which
// that colour then pays for) and the choice among equally good buckets.
#include <algorithm>
#include <bit>

#include "solver/solver_lower_bound.h"

namespace bs::solver::detail {

namespace {

// Homes tried per board at most; past it the cheap bound stands.
constexpr int kLeafBudget = 48;
constexpr int kTieCombinations = 4;

struct HomeSearch {
    int n = 0;
    std::array<BucketFacts, kMaxBuckets> f{};
    std::array<BucketCode, kMaxBuckets> codes{};
    std::array<std::uint16_t, kMaxBuckets> colours{};  // bit per colour held
    std::array<std::uint8_t, kMaxBuckets> order{};     // empty buckets first
    std::array<int, 16> homeless{};
    int homelessCount = 0;
    // own[h][j]: ownCost of the h-th homeless colour in bucket j, worked out once per board
    // rather than at every node of the choice tree.
    std::array<std::array<std::uint8_t, kMaxBuckets>, 16> own{};
    int best = 1 << 20;
    int leaves = 0;

    // Extra moves the colour `e`, which keeps nothing, pays with its home in bucket j.
    int ownCost(int e, int j) const {
        const BucketFacts& b = f[std::size_t(j)];
        if (b.bottom == e) return std::max(0, int(b.stranded) - int(b.run));
        int count = 0;
        for (int k = 0; k < b.count; ++k) count += ballAt(codes[std::size_t(j)], k) == e;
        return count;
    }

    void place(int h, std::array<std::uint16_t, 16>& adj, std::uint16_t alive, int paid, std::uint16_t used,
               std::array<int, kMaxBuckets>& reservedBy) {
        if (paid >= best || leaves > kLeafBudget || best == 0) return;
        if (h == homelessCount) {
            ++leaves;
            // Cycles past best - paid would not lower best: they need not be counted.
            best = std::min(best, paid + disjointCycles(adj, alive, best - paid));
            return;
        }
        const int e = homeless[std::size_t(h)];
        for (int k = 0; k < n; ++k) {
            const int j = order[std::size_t(k)];
            if (used >> j & 1) continue;
            int cost = own[std::size_t(h)][std::size_t(j)];
            std::uint16_t nextAlive = alive;
            const int taken = reservedBy[std::size_t(j)];
            if (taken >= 0) {
                cost += 1;  // the colour kept there goes elsewhere, a move worse than its best
                nextAlive = std::uint16_t(nextAlive & ~(1u << taken));
            }
            adj[std::size_t(e)] = std::uint16_t(colours[std::size_t(j)] & ~(1u << e));
            place(h + 1, adj, nextAlive, paid + cost, std::uint16_t(used | (1u << j)), reservedBy);
        }
        adj[std::size_t(e)] = 0;
    }
};

}  // namespace

int LowerBound::sharp(const State& state, int n) const {
    const int cheap = (*this)(state, n);
    if (!allSingle_ || cheap == 0) return cheap;
    HomeSearch s;
    s.n = n;
    std::array<std::uint8_t, 16> best{};
    std::array<std::array<std::uint8_t, 4>, 16> ties{};
    std::array<std::uint8_t, 16> tieCount{};
    std::uint16_t present = 0;  // colour 0 is no colour: its bit is cleared below
    int empties = 0;
    for (int i = 0; i < n; ++i) {
        const BucketCode code = state.codes[std::size_t(i)];
        s.codes[std::size_t(i)] = code;
        const BucketFacts& f = facts(code);
        s.f[std::size_t(i)] = f;
        for (int k = 0; k < f.count; ++k) s.colours[std::size_t(i)] |= std::uint16_t(1u << ballAt(code, k));
        present |= s.colours[std::size_t(i)];
        if (f.count == 0) s.order[std::size_t(empties++)] = std::uint8_t(i);
        if (f.keep == 0) continue;
        const std::size_t c = f.bottom;
        if (f.keep > best[c]) {
            best[c] = f.keep;
            tieCount[c] = 0;
        }
        if (f.keep == best[c]) ties[c][tieCount[c]++] = std::uint8_t(i);
    }
    present = std::uint16_t(present & ~1u);
    for (int i = 0, k = empties; i < n; ++i) {
        if (s.f[std::size_t(i)].count != 0) s.order[std::size_t(k++)] = std::uint8_t(i);
    }
    int saved = 0;
    std::uint16_t kept = 0;
    int tieProduct = 1;
    std::array<int, 16> tied{};
    int tiedCount = 0;
    for (int c = 1; c < 16; ++c) {
        if (!(present >> c & 1)) continue;
        saved += best[std::size_t(c)];
        if (best[std::size_t(c)] == 0) {
            s.homeless[std::size_t(s.homelessCount++)] = c;
        } else {
            kept = std::uint16_t(kept | (1u << c));
            if (tieCount[std::size_t(c)] > 1) {
                tied[std::size_t(tiedCount++)] = c;
                tieProduct *= tieCount[std::size_t(c)];
            }
        }
    }
    if (tieProduct > kTieCombinations) return cheap;
    for (int h = 0; h < s.homelessCount; ++h) {
        for (int j = 0; j < n; ++j) s.own[std::size_t(h)][std::size_t(j)] = std::uint8_t(s.ownCost(s.homeless[std::size_t(h)], j));
    }
    const int base = totalBalls_ - saved;
    for (int combo = 0; combo < tieProduct && s.best > 0 && s.leaves <= kLeafBudget; ++combo) {
        std::array<std::uint16_t, 16> adj{};
        std::array<int, kMaxBuckets> reservedBy;
        reservedBy.fill(-1);
        int rest = combo;
        for (int c = 1; c < 16; ++c) {
            if (!(kept >> c & 1)) continue;
            int pick = 0;
            if (tieCount[std::size_t(c)] > 1) {
                pick = rest % tieCount[std::size_t(c)];
                rest /= tieCount[std::size_t(c)];
            }
            const int j = ties[std::size_t(c)][std::size_t(pick)];
            adj[std::size_t(c)] = s.f[std::size_t(j)].junk;
            reservedBy[std::size_t(j)] = c;
        }
        s.place(0, adj, present, 0, 0, reservedBy);
    }
    if (s.leaves > kLeafBudget) return cheap;
    return std::max(cheap, base + s.best);
}

}  // namespace bs::solver::detail
