/*
 * Produces a repeatable SplitMix64 number stream, reduces it to evenly spread indices, and derives
 * separate seeds from a base seed, level and attempt.
 */
#include "index_source.h"

namespace bs::levelgen {

std::uint64_t SeededIndexSource::next() {
    std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

int SeededIndexSource::below(int n) {
    // Returns without drawing, so the stream does not advance.
    if (n <= 1) return 0;
    // Reject the top sliver of the 64-bit range that would favour small results.
    const std::uint64_t bound = std::uint64_t(n);
    // For n = 10 the remainder is 5, so the top values are redrawn.
    const std::uint64_t limit = ~std::uint64_t(0) - (~std::uint64_t(0) % bound);
    std::uint64_t v;
    do v = next();
    while (v >= limit);
    return int(v % bound);
}

std::uint64_t mixSeed(std::uint64_t seed, std::uint64_t level, std::uint64_t attempt) {
    SeededIndexSource a(seed ^ (level * 0x100000001b3ull));
    SeededIndexSource b(a.next() ^ (attempt * 0xd6e8feb86659fd93ull));
    return b.next();
}

}  // namespace bs::levelgen
