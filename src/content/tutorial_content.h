// The first run's tutorial as authored content: its three-bucket board, the hand overlay with its
// 13 markers, and the TutorialManager that plays six moves on them; then the hand that points out
// the first move of the first board the player plays.
#pragma once

namespace bs {
class GameManager;
class Scene;
class SceneObject;
}  // namespace bs

namespace bs::content {

// Fills the (inactive) board object and the overlay; the scene start activates both on a first run.
// Also builds the first-move hand (buildFirstMoveHand) on the overlay's canvas.
void buildTutorial(Scene& scene, GameManager& gm, SceneObject& board, SceneObject& overlay);

// The hand that shows the player's first board after the tutorial its first move; on `canvas`,
// under every screen built after it.
void buildFirstMoveHand(Scene& scene, GameManager& gm, SceneObject& canvas);

}  // namespace bs::content
