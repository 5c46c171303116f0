// The settings card's "Reduce effects" switch (presentation/reduce_effects.h): a row like the
// vibration switch, "OFF" until the player turns it on, then "ON".
#pragma once

#include "platform/component.h"
#include "platform/math.h"
#include "platform/ref.h"

namespace bs {
class Scene;
class SceneObject;
}  // namespace bs

namespace bs::content {

// On the switch's object: its press flips the setting; the "ON" badge follows the saved value.
class ReduceEffectsToggle : public Component {
public:
    ReduceEffectsToggle();
    Ref<SceneObject> onMarker;  // shown over the "OFF" badge exactly while effects are reduced

    void onEnable() override { follow(); }
    void onUpdate() override { follow(); }
    const char* kindName() const override { return "ReduceEffectsToggle"; }

private:
    void follow();
};

// The switch "reduceEffectsToggle" on the card, centred at `at` from the card's top centre.
void buildReduceEffectsToggle(Scene& scene, SceneObject& card, Vec2 at, Vec2 size);

}  // namespace bs::content
