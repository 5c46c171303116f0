// One seedable source of uniform random numbers for the whole game.
#pragma once

#include <cstdint>

#include "platform/math.h"

namespace bs {

class Random {
public:
    explicit Random(uint64_t seed = 0x5eed) { setSeed(seed); }
    void setSeed(uint64_t seed);

    // Uniform integer in [lo, hi); lo when the range is empty.
    int32_t range(int32_t lo, int32_t hi);
    // Uniform float in [lo, hi].
    float range(float lo, float hi);
    // Uniform float in [0, 1].
    float value();
    // Uniform point inside the unit sphere.
    Vec3 insideUnitSphere();

    uint64_t next();

private:
    uint64_t state_[4] = {};
};

}  // namespace bs
