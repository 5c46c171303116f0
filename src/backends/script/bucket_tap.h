// Where to press so that a tap lands on a given bucket: a screen point inside the projection of its
// tube's collider whose camera ray meets that collider before any other, and that no UI takes.
#pragma once

#include <optional>

#include "platform/math.h"

namespace bs {
class Bucket;
class Engine;
}  // namespace bs

namespace bs::script {

std::optional<Vec2> bucketTapPoint(Engine& engine, const Bucket& bucket);

// True when a press at (x, y) would go to a UI button or a panel that blocks presses.
bool uiTakesPress(Engine& engine, float x, float y);

}  // namespace bs::script
