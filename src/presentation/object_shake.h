// A decaying random shake of an object's position and rotation, started by name from content.
// With effects reduced (presentation/reduce_effects.h) the intensity decays as ever but nothing moves.
#pragma once

#include "platform/component.h"
#include "platform/math.h"

namespace bs {

class ObjectShake : public Component {
public:
    ObjectShake();

    float shake_decay = 0.002f;    // intensity lost per frame
    float shake_intensity = 0.3f;  // intensity at the start of a shake

    void onUpdate() override;
    void Shake();

    float intensity() const { return temp_shake_intensity; }

    const char* kindName() const override { return "ObjectShake"; }
    bool animating() const override { return temp_shake_intensity > 0; }

private:
    Vec3 originPosition;
    Quat originRotation;
    float temp_shake_intensity = 0;
};

}  // namespace bs
