// The water backdrop's look: its WaterSurface and the palette the Background draws a colour from.
#pragma once

namespace bs {
class Background;
class SceneObject;
}  // namespace bs

namespace bs::content {

void authorWaterBackdrop(SceneObject& water, Background& background);

}  // namespace bs::content
