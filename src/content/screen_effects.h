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

// The fade and the menu balls (on the play screen, under every panel built after them).
void buildScreenEffects(Scene& scene, SceneObject& canvas);
// The shine on the completion screen's reward box.
void shineRewardBox(SceneObject& box);

}  // namespace bs::content
