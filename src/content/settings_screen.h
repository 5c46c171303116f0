// The settings screen: a gear button on the play screen opens a panel with the vibration switch and
// "Reset progress" (behind a Yes / No confirmation), and the transfer code of the saved progress with
// the keypad that takes one (progress/progress_transfer.h).
#pragma once

namespace bs {
class GameManager;
class Scene;
class SceneObject;
}  // namespace bs

namespace bs::content {

// Builds the button and the (inactive) panel under `canvas` and wires UiSettings and UiNoVibrationSprite.
void buildSettingsScreen(Scene& scene, SceneObject& canvas, GameManager& gm);

}  // namespace bs::content
