#include "solver/solver_lower_bound.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <functional>

namespace bs::solver::detail {

namespace {

// The vertices of `alive` that can lie on a cycle: sources and sinks, peeled off again and again,
// cannot, and leaving them out changes neither which cycle is shortest nor how it is walked back.
std::uint16_t onSomeCycle(const std::array<std::uint16_t, 16>& adj, std::uint16_t alive) {
    for (;;) {
        std::uint16_t reached = 0, leaving = 0;
        for (std::uint16_t rest = alive; rest; rest &= std::uint16_t(rest - 1)) {
            const int u = std::countr_zero(rest);
            const std::uint16_t out = adj[u] & alive;
            reached |= out;
            if (out) leaving |= std::uint16_t(1u << u);
        }
        const std::uint16_t kept = alive & reached & leaving;
        if (kept == alive) return alive;
        alive = kept;
    }
}

// Vertices of one shortest cycle through the graph `adj` restricted to `alive` (0 when acyclic);
// among equally short ones, the one through the lowest vertex, walked back through the lowest.
std::uint16_t shortestCycle(const std::array<std::uint16_t, 16>& adj, std::uint16_t alive) {
    // Two colours whose buckets hold a ball of each other: no cycle is shorter, and these are the
    // commonest. The lowest vertex on one and its lowest partner are what the walk below names.
    for (std::uint16_t starts = alive; starts; starts &= std::uint16_t(starts - 1)) {
        const int v = std::countr_zero(starts);
        for (std::uint16_t out = std::uint16_t(adj[v] & alive); out; out &= std::uint16_t(out - 1)) {
            const int u = std::countr_zero(out);
            if (adj[u] >> v & 1) return std::uint16_t((1u << v) | (1u << u));
        }
    }
    std::uint16_t bestCycle = 0;
    int bestLength = 17;
    for (std::uint16_t starts = alive; starts; starts &= std::uint16_t(starts - 1)) {
        const int v = std::countr_zero(starts);
        std::array<std::uint16_t, 17> layer{};
        layer[0] = std::uint16_t(1u << v);
        std::uint16_t seen = layer[0];
        for (int d = 1; d < bestLength; ++d) {
            std::uint16_t next = 0;
            for (std::uint16_t at = layer[d - 1]; at; at &= std::uint16_t(at - 1)) next |= adj[std::countr_zero(at)];
            next &= alive;
            if (next >> v & 1) {
                // Walk back through the layers to name the vertices of the cycle.
                std::uint16_t cycle = layer[0];
                int at = v;
                for (int back = d - 1; back >= 1; --back) {
                    for (std::uint16_t from = layer[back]; from; from &= std::uint16_t(from - 1)) {
                        const int u = std::countr_zero(from);
                        if (adj[u] >> at & 1) {
                            cycle |= std::uint16_t(1u << u);
                            at = u;
                            break;
                        }
                    }
                }
                bestCycle = cycle;
                bestLength = d;
                break;
            }
            layer[d] = std::uint16_t(next & ~seen);
            seen |= next;
            if (layer[d] == 0) break;
        }
        if (bestLength == 2) break;
    }
    return bestCycle;
}

}  // namespace

// Colours kept in their buckets can block each other: colour c's bucket holds a ball of colour d
// above its run, and colour d's bucket a ball of c. Taking each such ball straight home would need
// the other bucket cleared first, so in every cycle of "holds a ball of" at least one of these balls
// moves twice. Cycles without shared buckets need distinct extra moves.

int disjointCycles(const std::array<std::uint16_t, 16>& adj, std::uint16_t alive, int cap) {
    int cycles = 0;
    // What onSomeCycle keeps has an edge out of every vertex to another it keeps: following them
    // must come round, so there is a cycle whenever it keeps anything.
    while ((alive = onSomeCycle(adj, alive)) != 0) {
        if (++cycles >= cap) return cycles;
        alive &= std::uint16_t(~shortestCycle(adj, alive));
    }
    return cycles;
}


LowerBound::LowerBound(const std::array<int, 16>& finalBuckets) : finalBuckets_(finalBuckets), memo_(std::size_t(1) << kMemoBits) {
    for (int c = 1; c < 16; ++c) {
        totalBalls_ += finalBuckets_[c] * kBucketCapacity;
        allSingle_ = allSingle_ && finalBuckets_[c] <= 1;
    }
}

int LowerBound::cyclesOf(const Graph& graph, std::uint16_t vertices) const {
    std::array<std::uint64_t, 4> w;
    std::memcpy(w.data(), graph.data(), sizeof w);
    const std::uint64_t h = (w[0] * 0x9e3779b97f4a7c15ull) ^ (w[1] * 0xbf58476d1ce4e5b9ull) ^
                            (w[2] * 0x94d049bb133111ebull) ^ (w[3] * 0xd6e8feb86659fd93ull);
    CycleMemo& m = memo_[std::size_t(h >> (64 - kMemoBits))];
    if (((m.graph[0] ^ w[0]) | (m.graph[1] ^ w[1]) | (m.graph[2] ^ w[2]) | (m.graph[3] ^ w[3])) == 0) return m.cycles;
    // Only vertices with an edge can be on a cycle, so the graph alone decides the count.
    m.graph = w;
    m.cycles = disjointCycles(graph, vertices);
    return m.cycles;
}

int LowerBound::blockingCycles(const std::array<std::uint16_t, 16>& junk, std::uint16_t firm) const {
    Graph adj{};
    std::uint16_t edges = 0;
    for (std::uint16_t rest = firm; rest; rest &= std::uint16_t(rest - 1)) {
        const int c = std::countr_zero(rest);
        adj[std::size_t(c)] = junk[std::size_t(c)] & firm;
        edges |= adj[std::size_t(c)];
    }
    return edges ? cyclesOf(adj, firm) : 0;
}

void LowerBound::prepare(const State& state, int n, Parent& parent) const {
    parent.state = state;
    parent.n = n;
    parent.incremental = allSingle_;
    if (!allSingle_) return;
    std::array<std::uint8_t, 16> second{};
    parent.best = {};
    parent.junk = {};
    parent.saverCount = {};
    for (int i = 0; i < n; ++i) {
        const BucketFacts& f = facts(state.codes[std::size_t(i)]);
        if (f.keep == 0) continue;
        const std::size_t c = f.bottom;
        const std::size_t k = parent.saverCount[c]++;  // four balls: four buckets at most
        parent.savers[c][k] = std::uint8_t(i);
        parent.saverKeep[c][k] = f.keep;
        parent.saverJunk[c][k] = f.junk;
        if (f.keep > parent.best[c]) {
            second[c] = parent.best[c];
            parent.best[c] = f.keep;
            parent.junk[c] = f.junk;
        } else if (f.keep > second[c]) {
            second[c] = f.keep;
        }
    }
    parent.saved = 0;
    parent.firm = 0;
    for (int c = 1; c < 16; ++c) {
        parent.saved += parent.best[std::size_t(c)];
        if (parent.best[std::size_t(c)] > second[std::size_t(c)]) parent.firm = std::uint16_t(parent.firm | (1u << c));
    }
    parent.cycles = blockingCycles(parent.junk, parent.firm);
}

LowerBound::ChildBound LowerBound::childBase(const Parent& parent, int from, BucketCode fromCode, int to,
                                             BucketCode toCode) const {
    // Only the colours at the bottom of the two changed buckets, before or after the move, can
    // change their best bucket: at most two colours, as the source keeps its bottom ball unless it
    // empties and the target changes its bottom only when it was empty.
    const BucketFacts& newFrom = facts(fromCode);
    const BucketFacts& newTo = facts(toCode);
    const std::uint16_t touched = std::uint16_t(
        ((1u << facts(parent.state.codes[std::size_t(from)]).bottom) | (1u << facts(parent.state.codes[std::size_t(to)]).bottom) |
         (1u << newFrom.bottom) | (1u << newTo.bottom)) & ~1u);
    ChildBound out;
    int saved = parent.saved;
    out.firm = std::uint16_t(parent.firm & ~touched);
    for (std::uint16_t rest = touched; rest; rest &= std::uint16_t(rest - 1)) {
        const std::size_t c = std::size_t(std::countr_zero(rest));
        int best = 0, second = 0;
        std::uint16_t bestJunk = 0;
        auto offer = [&](int keep, std::uint16_t j) {
            if (keep > best) {
                second = best;
                best = keep;
                bestJunk = j;
            } else if (keep > second) {
                second = keep;
            }
        };
        for (int k = 0; k < parent.saverCount[c]; ++k) {
            const int i = parent.savers[c][std::size_t(k)];
            if (i == from || i == to) continue;
            offer(parent.saverKeep[c][std::size_t(k)], parent.saverJunk[c][std::size_t(k)]);
        }
        if (newFrom.bottom == c) offer(newFrom.keep, newFrom.junk);
        if (newTo.bottom == c) offer(newTo.keep, newTo.junk);
        saved += best - parent.best[c];
        if (best > second) {
            out.firm = std::uint16_t(out.firm | (1u << c));
            out.sameGraph = out.sameGraph && (parent.firm >> c & 1) && parent.junk[c] == bestJunk;
            out.colour[out.changed] = std::uint8_t(c);
            out.junk[out.changed] = bestJunk;
            ++out.changed;
        } else {
            out.sameGraph = out.sameGraph && !(parent.firm >> c & 1);
        }
    }
    out.base = totalBalls_ - saved;
    return out;
}

int LowerBound::childBound(const Parent& parent, const ChildBound& base) const {
    // Most moves leave every firm colour firm with the same blockers: the parent's cycles stand.
    if (base.sameGraph) return base.base + parent.cycles;
    std::array<std::uint16_t, 16> junk = parent.junk;
    for (int k = 0; k < base.changed; ++k) junk[base.colour[std::size_t(k)]] = base.junk[std::size_t(k)];
    return base.base + blockingCycles(junk, base.firm);
}

int LowerBound::child(const Parent& parent, int from, BucketCode fromCode, int to, BucketCode toCode,
                      const State& child) const {
    if (!parent.incremental) return (*this)(child, parent.n);
    return childBound(parent, childBase(parent, from, fromCode, to, toCode));
}

int LowerBound::operator()(const State& state, int n) const {
    int saved = 0;
    if (allSingle_) {
        // best/second: the two largest savings per colour, where keeping nothing saves 0; buckets
        // that save nothing (empty ones among them) change neither.
        std::array<std::uint8_t, 16> best{}, second{};
        std::array<std::uint16_t, 16> junk{};
        for (int i = 0; i < n; ++i) {
            const BucketFacts& f = facts(state.codes[std::size_t(i)]);
            const int c = f.bottom;
            if (f.keep > best[std::size_t(c)]) {
                second[std::size_t(c)] = best[std::size_t(c)];
                best[std::size_t(c)] = f.keep;
                junk[std::size_t(c)] = f.junk;
            } else if (f.keep > second[std::size_t(c)]) {
                second[std::size_t(c)] = f.keep;
            }
        }
        // Only colours whose kept bucket is strictly the best choice take part in the cycle count:
        // a solution that keeps another bucket for such a colour pays at least one move for it,
        // which is as much as it can gain by breaking that colour's cycle.
        std::uint16_t firm = 0;
        for (int c = 1; c < 16; ++c) {
            saved += best[std::size_t(c)];
            if (best[std::size_t(c)] > second[std::size_t(c)]) firm = std::uint16_t(firm | (1u << c));
        }
        return totalBalls_ - saved + blockingCycles(junk, firm);
    }
    std::array<std::array<int, kMaxBuckets>, 16> runs{};
    std::array<int, 16> found{};
    for (int i = 0; i < n; ++i) {
        const BucketFacts& f = facts(state.codes[i]);
        if (f.count == 0) continue;
        const int keep = finalBuckets_[f.bottom] == 1 ? int(f.keep) : int(f.run);
        if (keep > 0) runs[f.bottom][found[f.bottom]++] = keep;
    }
    for (int c = 1; c < 16; ++c) {
        auto& r = runs[c];
        std::sort(r.begin(), r.begin() + found[c], std::greater<>());
        for (int k = 0; k < std::min(found[c], finalBuckets_[c]); ++k) saved += r[k];
    }
    return totalBalls_ - saved;
}

}  // namespace bs::solver::detail
