// The floor under the buckets, with the transform it takes when a level names none of its own.
#pragma once

#include "platform/component.h"
#include "platform/math.h"

namespace bs {

class BottomObect : public Component {
public:
    Vec3 def_position{-0.02618474f, -0.1175706f, 0.2011379f};
    Vec3 def_rotation{-89.98f, 0, 0};  // Euler degrees
    Vec3 def_scale{1, 1, 0.72502f};

    const char* kindName() const override { return "BottomObect"; }
};

}  // namespace bs
