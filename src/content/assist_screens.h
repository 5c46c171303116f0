// The play screen's Undo, Hint and Levels controls, the move counter, the hint's marks, the moves
// and stars on the completion screen, the replay's completion screen and the level select. Built
// after the progress screens; everything here talks to the game only through its public state.
#pragma once

namespace bs {
class GameManager;
class PlayAssist;
class Scene;
class SceneObject;
}  // namespace bs

namespace bs::content {

// The play screen's controls, counter and hint marks, on the canvas under every later screen.
PlayAssist& buildAssistControls(Scene& scene, SceneObject& canvas, GameManager& gm);
// The completion screen's moves and stars, the replay's completion screen and the level select,
// over everything built before them.
void buildAssistScreens(Scene& scene, SceneObject& canvas, GameManager& gm, PlayAssist& assist);

}  // namespace bs::content
