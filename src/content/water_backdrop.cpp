#include "content/water_backdrop.h"

#include "platform/scene_object.h"
#include "platform/water_surface.h"
#include "presentation/background.h"
#include "presentation/background_helper.h"

namespace bs::content {

void authorWaterBackdrop(SceneObject& water, Background& background) {
    // Just under the floor's island, whose shore sinks into it: the board stands on an island in
    // the water rather than on a slab in front of a band of it.
    water.setLocalPosition({0, -0.62f, -2});
    water.addComponent<WaterSurface>();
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

}  // namespace bs::content
