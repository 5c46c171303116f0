// The generator's own random draws (a level's shape on the curve and the seed of its board):
// uniform integers in [0, n) from fixed arithmetic, so levels are the same on every machine. The
// scrambler itself draws from the game's random source, seeded from these.
#pragma once

#include <cstdint>

namespace bs::levelgen {

class IndexSource {
public:
    virtual ~IndexSource() = default;
    // Uniform in [0, n); n >= 1.
    virtual int below(int n) = 0;
};

// SplitMix64 with unbiased bounded draws: fixed arithmetic, so a seed means the same draws everywhere.
class SeededIndexSource final : public IndexSource {
public:
    explicit SeededIndexSource(std::uint64_t seed) : state_(seed) {}

    int below(int n) override;
    std::uint64_t next();

private:
    std::uint64_t state_;
};

// A seed for one (run seed, level, attempt) triple, so levels can be drawn in any order or thread.
std::uint64_t mixSeed(std::uint64_t seed, std::uint64_t level, std::uint64_t attempt);

}  // namespace bs::levelgen
