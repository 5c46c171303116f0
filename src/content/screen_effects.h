// Small effects of the game scene: the fade-in at launch, the four menu balls that pop up on the
// play screen, and the shine on the completion screen's reward box.
#pragma once

namespace bs {
class Scene;
class SceneObject;
}  // namespace bs

namespace bs::content {

// The fade lasts this long from launch (opaque part and fade together).
inline constexpr float kLaunchFadeSeconds = 0.45f;

void buildScreenEffects(Scene& scene, SceneObject& canvas, SceneObject& completionScreen);

}  // namespace bs::content
