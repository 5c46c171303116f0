// Where the buckets of a generated level stand and where their balls rest.
#pragma once

#include <vector>

#include "platform/math.h"

namespace bs::levelgen {

inline constexpr int kMaxBucketsPerRow = 7;

// Base positions of n buckets: one row centred on x = 0 when they fit, else two rows with the
// larger half in front (z = 0) and the rest behind it (z = kRowDepth), each row centred.
std::vector<Vec3> bucketPositions(int n);

// World position of the ball in slot k (0 = bottom) of a bucket standing at `base` with unit scale.
Vec3 slotPosition(const Vec3& base, int slotFromBottom);

}  // namespace bs::levelgen
