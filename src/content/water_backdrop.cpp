#include "content/water_backdrop.h"

#include "platform/engine.h"
#include "platform/scene_object.h"
#include "platform/water_surface.h"
#include "presentation/background.h"
#include "presentation/background_helper.h"
#include "presentation/reduce_effects.h"

namespace bs::content {

void authorWaterBackdrop(SceneObject& water, Background& background) {
    // Just under the floor's island, whose shore sinks into it: the board stands on an island in
    // the water rather than on a slab in front of a band of it.
    water.setLocalPosition({0, -0.62f, -2});
    water.addComponent<WaterSurface>();
    water.addComponent<WaterMotion>();
    water.addComponent<BackgroundHelper>().target = &water;
    // Calm, clear waters: lagoon, deep sea, teal, evening violet-blue, glacier; every one keeps the
    // white floor and the ball colours readable in front of it.
    background.colors = {
        {0.16f, 0.58f, 0.86f, 1},  // lagoon blue
        {0.10f, 0.36f, 0.70f, 1},  // deep sea
        {0.08f, 0.60f, 0.64f, 1},  // teal
        {0.30f, 0.36f, 0.78f, 1},  // evening blue
        {0.36f, 0.70f, 0.90f, 1},  // glacier
        {0.12f, 0.50f, 0.56f, 1},  // reef green-blue
    };
}

void WaterMotion::onUpdate() {
    const float now = engine().time();
    // The time spent with effects reduced is left out of the swell's clock: held, it keeps the
    // value it had; running, it is the game time less the time it was held.
    const bool reduced = reduceEffects(engine());
    if (started_ && reduced) heldFor_ = now - waveTime_;
    else waveTime_ = now - heldFor_;
    started_ = true;
    // Held water is a still backdrop: an idle board then needs no frames at all. The host's own
    // choice of a still backdrop (the desktop's --still-backdrop) is left as it was.
    if (reduced && !madeStill_) {
        stillBeforeHeld_ = engine().backdropStill();
        engine().setBackdropStill(true);
        madeStill_ = true;
    } else if (!reduced && madeStill_) {
        engine().setBackdropStill(stillBeforeHeld_);
        madeStill_ = false;
    }
    if (WaterSurface* water = object().getComponent<WaterSurface>())
        if (Material* m = water->material()) m->setFloat("_WaveTime", waveTime_);
}

}  // namespace bs::content
