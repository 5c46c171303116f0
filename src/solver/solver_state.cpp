#include "solver/solver_state.h"

#include <algorithm>
#include <vector>

namespace bs::solver::detail {

namespace {

int ballIn(BucketCode code, int slot) { return (code >> (4 * slot)) & 0xF; }

BucketFacts describe(BucketCode code) {
    BucketFacts f;
    while (f.count < kBucketCapacity && ballIn(code, f.count) != 0) ++f.count;
    if (f.count == 0) return f;
    f.bottom = std::uint8_t(ballIn(code, 0));
    f.top = std::uint8_t(ballIn(code, f.count - 1));
    while (f.run < f.count && ballIn(code, f.run) == f.bottom) ++f.run;
    for (int k = f.run; k < f.count; ++k) {
        const int c = ballIn(code, k);
        if (c == f.bottom) ++f.stranded;
        else f.junk = std::uint16_t(f.junk | (1u << c));
    }
    f.keep = std::uint8_t(std::max(0, int(f.run) - int(f.stranded)));
    return f;
}

}  // namespace

const BucketFacts* buildBucketFacts() {
    static const std::vector<BucketFacts> table = [] {
        std::vector<BucketFacts> t(1u << 16);
        for (unsigned c = 0; c < t.size(); ++c) t[c] = describe(BucketCode(c));
        return t;
    }();
    return table.data();
}

std::uint64_t hashState(const State& state) {
    // Four independent products, then one mix: short dependency chains for a hash taken per probe.
    const std::array<std::uint64_t, 4> w = state.words();
    std::uint64_t h = (w[0] ^ 0x9e3779b97f4a7c15ull) * 0xbf58476d1ce4e5b9ull;
    h ^= (w[1] ^ 0x94d049bb133111ebull) * 0xd6e8feb86659fd93ull;
    h ^= (w[2] ^ 0xa0761d6478bd642full) * 0xe7037ed1a0b428dbull;
    h ^= (w[3] ^ 0x8ebc6af09c88c6e3ull) * 0x589965cc75374cc3ull;
    h ^= h >> 32;
    h *= 0x9fb21c651e98df25ull;
    return h ^ (h >> 29);
}

void resort(State& state, int n, int from, int to) {
    auto& c = state.codes;
    // The source lost its top ball, so its code went down and it can only move left; the target
    // gained one, so its code went up and it can only move right. With the source in place the
    // codes are in order apart from the target, and everything left of the target is no larger.
    BucketCode v = c[std::size_t(from)];
    int j = from;
    while (j > 0 && c[std::size_t(j - 1)] > v) {
        c[std::size_t(j)] = c[std::size_t(j - 1)];
        --j;
    }
    c[std::size_t(j)] = v;
    if (to >= j && to < from) ++to;  // the source passed it
    v = c[std::size_t(to)];
    j = to;
    while (j + 1 < n && c[std::size_t(j + 1)] < v) {
        c[std::size_t(j)] = c[std::size_t(j + 1)];
        ++j;
    }
    c[std::size_t(j)] = v;
}

}  // namespace bs::solver::detail
