#include "presentation/object_shake.h"

#include <cmath>

#include "platform/engine.h"
#include "platform/scene_object.h"
#include "presentation/reduce_effects.h"

namespace bs {

ObjectShake::ObjectShake() { defineOperation("Shake", [this] { Shake(); }); }

void ObjectShake::Shake() {
    originPosition = object().position();
    originRotation = object().rotation();
    temp_shake_intensity = shake_intensity;
}

void ObjectShake::onUpdate() {
    if (temp_shake_intensity <= 0) return;
    // With effects reduced the shake runs its course unseen: the object stays where it is.
    if (reduceEffects(engine())) {
        temp_shake_intensity -= shake_decay;
        return;
    }
    Random& random = engine().random();
    const float k = temp_shake_intensity;
    object().setPosition(originPosition + random.insideUnitSphere() * k);
    // The quaternion's four parts are nudged one by one; the result is made unit length again so
    // the wobble turns the object without stretching it.
    Quat q = originRotation;
    q.x += random.range(-k, k) * 0.2f;
    q.y += random.range(-k, k) * 0.2f;
    q.z += random.range(-k, k) * 0.2f;
    q.w += random.range(-k, k) * 0.2f;
    const float n = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    if (n > 1e-6f) q = {q.x / n, q.y / n, q.z / n, q.w / n};
    SceneObject* parent = object().parent();
    object().setLocalRotation(parent ? parent->rotation().inverse() * q : q);
    // Per frame, not per second: the shake lasts a number of frames.
    temp_shake_intensity -= shake_decay;
}

}  // namespace bs
