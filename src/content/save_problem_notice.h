// The play screen's word to the player when progress is not reaching storage: a small lasting
// notice ("Progress cannot be saved: the disk is full") for as long as the preference store reports
// a problem, gone with the first write that is stored again. The store gives the reason; every
// target words its own.
#pragma once

#include "platform/component.h"
#include "platform/ref.h"

namespace bs {
class Scene;
class SceneObject;
class TextLabel;
}  // namespace bs

namespace bs::content {

inline constexpr const char* kSaveProblemPrefix = "Progress cannot be saved: ";

// On an object that stays active: the notice itself is hidden while saving works.
class SaveProblemNotice : public Component {
public:
    Ref<SceneObject> notice;  // "saveProblemNotice"
    Ref<TextLabel> text;      // its label

    void onStart() override { refresh(); }
    void onUpdate() override { refresh(); }
    const char* kindName() const override { return "SaveProblemNotice"; }

private:
    void refresh();
};

// The hidden notice "saveProblemNotice" under `canvas`, below the level caption, and its watcher.
void buildSaveProblemNotice(Scene& scene, SceneObject& canvas);

}  // namespace bs::content
