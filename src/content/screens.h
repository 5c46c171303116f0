// The screens of the game scene: the labels over the board and the panels that start hidden.
#pragma once

#include "platform/ref.h"

namespace bs {
class Scene;
class SceneObject;
class TextLabel;
}  // namespace bs

namespace bs::content {

struct Screens {
    Ref<TextLabel> levelString, userCoin;
    Ref<SceneObject> uiNextLevel;  // the completion screen
    Ref<TextLabel> levelStringEndUI, textNextLevel, textNextLevel2;
    Ref<SceneObject> uiAllLevelsFinished;
    Ref<SceneObject> uiTutorial;
    Ref<SceneObject> uiThemes;
    Ref<TextLabel> coinThemeText;
    Ref<SceneObject> levelDataDamaged;
};

// Everything under one "Canvas" root; every panel except the play labels starts inactive.
Screens buildScreens(Scene& scene);

}  // namespace bs::content
