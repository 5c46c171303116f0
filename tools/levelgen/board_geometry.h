// Where the buckets of a generated level stand and where their balls rest.
#pragma once

#include <vector>

#include "platform/math.h"

namespace bs::levelgen {

inline constexpr int kMaxBucketsPerRow = 7;

// Base positions of n buckets: one row at z = 0 centred on x = 0 when they fit, else two centred
// rows. The camera looks along -z from the +z side and sees the back row above the front one, so
// the first (n + 1) / 2 buckets stand in the back row (z = -kRowDepth), left to right, and the rest,
// the blank ones at the end among them, in the front row (z = 0), nearest the player.
std::vector<Vec3> bucketPositions(int n);

// World position of the ball in slot k (0 = bottom) of a bucket standing at `base` with unit scale.
Vec3 slotPosition(const Vec3& base, int slotFromBottom);

}  // namespace bs::levelgen
