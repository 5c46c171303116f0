// xoshiro256** seeded through splitmix64: fast, seedable, identical on every target.
#include "platform/random.h"

namespace bs {

namespace {
uint64_t splitmix(uint64_t& x) {
    uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}
uint64_t rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
}  // namespace

// The seed is a local copy that each splitmix call advances, so the state words differ from one
// another and even seed 0 cannot leave the all-zero state, from which the generator never escapes.
void Random::setSeed(uint64_t seed) {
    for (uint64_t& s : state_) s = splitmix(seed);
}

uint64_t Random::next() {
    const uint64_t result = rotl(state_[1] * 5, 7) * 9;
    const uint64_t t = state_[1] << 17;
    state_[2] ^= state_[0];
    state_[3] ^= state_[1];
    state_[1] ^= state_[2];
    state_[0] ^= state_[3];
    state_[2] ^= t;
    state_[3] = rotl(state_[3], 45);
    return result;
}

int32_t Random::range(int32_t lo, int32_t hi) {
    if (hi <= lo) return lo;
    // The upper bound is excluded. Widening first keeps the subtraction from overflowing when the
    // range spans most of int32.
    const uint64_t span = uint64_t(int64_t(hi) - int64_t(lo));
    // Rejection keeps every value equally likely.
    const uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    uint64_t r;
    do r = next();
    while (r >= limit);
    return int32_t(int64_t(lo) + int64_t(r % span));
}

// The top 24 bits fit a float exactly, and both 0 and 1 can come out.
float Random::value() { return float(next() >> 40) / float((1u << 24) - 1); }

float Random::range(float lo, float hi) { return lo + (hi - lo) * value(); }

Vec3 Random::insideUnitSphere() {
    for (;;) {
        const Vec3 p{range(-1.0f, 1.0f), range(-1.0f, 1.0f), range(-1.0f, 1.0f)};
        if (dot(p, p) <= 1.0f) return p;
    }
}

}  // namespace bs
