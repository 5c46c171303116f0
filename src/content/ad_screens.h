// The ads' part of the scenes: the persistent interstitial holder, the test ads drawn over
// everything, and the developer scene for ads.
#pragma once

namespace bs {
class Engine;
class GameManager;
class Scene;
class SceneObject;
}  // namespace bs

namespace bs::content {

// The scene index of the ad test scene.
inline constexpr int kAdTestScene = 1;

// Into scene 0, after every other screen (the ads draw on top): AdHelper and the ad overlay.
// Returns the overlay's banner strip.
SceneObject& buildAdScreens(Scene& scene, GameManager& gm);

// The developer scene: TestController and the ad overlay.
void buildAdTestScene(Scene& scene);

}  // namespace bs::content
