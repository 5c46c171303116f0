// Measurements of the "Bucket" and "Ball" templates, shared by the scene, the tube meshes and the
// level generator so that authored ball positions land exactly on the slot points.
#pragma once

#include "platform/math.h"

namespace bs::content {

// Slot points in the bucket's local space; entry 0 is the top slot, entry 3 the bottom slot.
inline constexpr float kSlotSpacing = 1.0f;
inline constexpr float kBottomSlotY = 0.55f;
inline constexpr Vec3 slotPoint(int entry) { return {0, kBottomSlotY + kSlotSpacing * float(3 - entry), 0}; }

inline constexpr Vec3 kPickPoint{0, 5.15f, 0};   // hover point above the tube
inline constexpr Vec3 kCurvePoint{0, 5.85f, 0};  // waypoint before the hover point

// The tube: open at the top, its base standing on y = 0 of the bucket.
inline constexpr float kTubeHeight = 4.25f;
inline constexpr float kTubeRadius = 0.56f;

// Balls: unit-diameter meshes scaled to this size.
inline constexpr float kBallScale = 0.88f;

// Board spacing used by the level generator: buckets stand this far apart within a row,
// and a second row stands behind the first.
inline constexpr float kBucketSpacing = 1.45f;
inline constexpr float kRowDepth = 3.2f;

}  // namespace bs::content
