// The first run's tutorial as authored content: its three-bucket board, the hand overlay with its
// 13 markers, and the TutorialManager that plays six moves on them.
#pragma once

namespace bs {
class GameManager;
class Scene;
class SceneObject;
}  // namespace bs

namespace bs::content {

// Fills the (inactive) board object and the overlay; the scene start activates both on a first run.
void buildTutorial(Scene& scene, GameManager& gm, SceneObject& board, SceneObject& overlay);

}  // namespace bs::content
