/*
 * Packs what the solver needs to know about a bucket into a table indexed by its code, and gives
 * boards a hash and a sorted form so that reordered buckets count as one board.
 */
#include "board/solver_state.h"

#include <vector>

namespace bs::solver::detail {

namespace {

BucketFacts describe(BucketCode code) {
    BucketFacts f;
    while (f.count < kBucketCapacity && ballAt(code, f.count) != 0) ++f.count;
    if (f.count == 0) return f;
    f.bottom = std::uint8_t(ballAt(code, 0));
    f.top = std::uint8_t(ballAt(code, f.count - 1));
    while (f.run < f.count && ballAt(code, f.run) == f.bottom) ++f.run;
    // From the bottom up, balls 3 3 5 3 give run 2, stranded 1 for the upper 3, and junk with bit
    // 5 set.
    for (int k = f.run; k < f.count; ++k) {
        const int c = ballAt(code, k);
        if (c == f.bottom) ++f.stranded;
        else f.junk |= std::uint16_t(1u << c);
    }
    f.done = f.count == kBucketCapacity && f.run == kBucketCapacity;
    return f;
}

}  // namespace

const BucketFacts& facts(BucketCode code) {
    // Codes with a gap below a ball never occur; their entries are simply unused.
    static const std::vector<BucketFacts> table = [] {
        std::vector<BucketFacts> t(1u << 16);
        for (unsigned c = 0; c < t.size(); ++c) t[c] = describe(BucketCode(c));
        return t;
    }();
    return table[code];
}

std::uint64_t hashState(const State& state) {
    std::uint64_t h = 0x9e3779b97f4a7c15ull;
    // Takes four codes per round, so kMaxBuckets must be a multiple of four. Unused buckets are
    // hashed too and must hold equal codes in equal boards.
    for (int w = 0; w < kMaxBuckets; w += 4) {
        std::uint64_t word = std::uint64_t(state.codes[w]) | std::uint64_t(state.codes[w + 1]) << 16 |
                             std::uint64_t(state.codes[w + 2]) << 32 | std::uint64_t(state.codes[w + 3]) << 48;
        h ^= word;
        h *= 0xbf58476d1ce4e5b9ull;
        h ^= h >> 31;
    }
    h *= 0x94d049bb133111ebull;
    return h ^ (h >> 29);
}

// Insertion sort, quick here because a move changes just two codes of a sorted board.
void resort(State& state, int n) {
    auto& c = state.codes;
    for (int i = 1; i < n; ++i) {
        const BucketCode v = c[i];
        int j = i - 1;
        while (j >= 0 && c[j] > v) {
            c[j + 1] = c[j];
            --j;
        }
        c[j + 1] = v;
    }
}

}  // namespace bs::solver::detail
