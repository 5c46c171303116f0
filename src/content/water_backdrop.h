// The water backdrop's look: its WaterSurface and the palette the Background draws a colour from.
#pragma once

#include "platform/component.h"

namespace bs {
class Background;
class SceneObject;
}  // namespace bs

namespace bs::content {

void authorWaterBackdrop(SceneObject& water, Background& background);

// The clock the water's swell follows, as its material's float "_WaveTime": the game time, held
// still while effects are reduced (presentation/reduce_effects.h), so the water stops moving where
// it is and moves on from there when they are back.
class WaterMotion : public Component {
public:
    void onUpdate() override;
    const char* kindName() const override { return "WaterMotion"; }

private:
    float waveTime_ = 0;
    float heldFor_ = 0;  // seconds the water has stood still
    bool started_ = false;
    bool madeStill_ = false;      // this swell told the engine the backdrop stands still
    bool stillBeforeHeld_ = false;  // what the host had chosen before
};

}  // namespace bs::content
