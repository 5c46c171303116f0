// The screens of the game scene: the play screen's labels and buttons, and the panels that start
// hidden (the progress screens are built by buildProgressScreens).
#pragma once

#include "platform/ref.h"

namespace bs {
class GameManager;
class Scene;
class SceneObject;
class TextLabel;
}  // namespace bs

namespace bs::content {

struct Screens {
    SceneObject* canvas = nullptr;
    Ref<TextLabel> levelString, userCoin;
    Ref<SceneObject> restartButton, themesButton;
    Ref<SceneObject> uiTutorial;
    Ref<SceneObject> levelDataDamaged;
};

// Everything under one "Canvas" root; every panel except the play screen starts inactive. The play
// screen's buttons run the controller's operations.
Screens buildScreens(Scene& scene, GameManager& gm);

// The completion screen, the all-levels-finished screen, the themes screen with its two pages, the
// surprise screen and the rate prompt, wired into the controller (screens_progress.cpp).
void buildProgressScreens(Scene& scene, SceneObject& canvas, GameManager& gm);

}  // namespace bs::content
