// Packed search state of the solver: each bucket is a 16-bit code, one nibble per slot from the
// bottom (nibble 0) up, holding a colour code 1..15 or 0 for an empty slot. A board state is the
// sorted array of its bucket codes, so boards that differ only by the order of their buckets are
// one state: where a bucket stands never matters to the rules.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>

#include "solver/solver.h"

namespace bs::solver::detail {

using BucketCode = std::uint16_t;

struct State {
    std::array<BucketCode, kMaxBuckets> codes{};  // first n ascending, the rest 0

    // The codes as four machine words: comparing and hashing them beats a byte-wise compare, and
    // the search compares states on every table probe.
    std::array<std::uint64_t, 4> words() const {
        std::array<std::uint64_t, 4> w;
        std::memcpy(w.data(), codes.data(), sizeof w);
        return w;
    }
    bool operator==(const State& o) const {
        const std::array<std::uint64_t, 4> a = words(), b = o.words();
        return ((a[0] ^ b[0]) | (a[1] ^ b[1]) | (a[2] ^ b[2]) | (a[3] ^ b[3])) == 0;
    }
};
static_assert(sizeof(State) == 32);

// Facts about one bucket code, looked up instead of recomputed in the inner loop.
struct BucketFacts {
    std::uint8_t count = 0;       // balls held
    std::uint8_t top = 0;         // colour code of the top ball, 0 when empty
    std::uint8_t bottom = 0;      // colour code of the bottom ball, 0 when empty
    std::uint8_t run = 0;         // balls of the bottom colour stacked from the bottom without a gap
    std::uint8_t stranded = 0;    // balls of the bottom colour above that run
    std::uint8_t keep = 0;        // run - stranded when above 0: the moves saved by keeping this bucket
    std::uint16_t junk = 0;       // bit per colour code of the other-coloured balls above the run
};

// The facts of every possible code, built on first use (codes with a gap below a ball never occur;
// their entries are simply unused).
const BucketFacts* buildBucketFacts();

// Inline, so the search's inner loops pay one well-predicted check rather than a call.
inline const BucketFacts& facts(BucketCode code) {
    static const BucketFacts* const table = buildBucketFacts();
    return table[code];
}

inline int ballAt(BucketCode code, int slot) { return (code >> (4 * slot)) & 0xF; }
inline BucketCode withoutTop(BucketCode code, int count) {
    return BucketCode(code & ~(0xFu << (4 * (count - 1))));
}
inline BucketCode withTop(BucketCode code, int count, int colour) {
    return BucketCode(code | (unsigned(colour) << (4 * count)));
}

std::uint64_t hashState(const State& state);

// Restores ascending order of the first n codes after a move from position `from` (which lost
// its top ball) to position `to` (which gained it).
void resort(State& state, int n, int from, int to);

}  // namespace bs::solver::detail
