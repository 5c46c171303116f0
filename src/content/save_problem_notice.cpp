/*
 * Copies the preference store's current problem into a label that is active only while there is
 * one. A separate watcher object does the polling, and the builder creates both.
 */
#include "content/save_problem_notice.h"

#include <string>

#include "content/ui_builders.h"
#include "platform/engine.h"
#include "platform/preference_store.h"
#include "platform/scene.h"
#include "platform/scene_object.h"

namespace bs::content {

void SaveProblemNotice::refresh() {
    // The builder fills both references after adding the component; until then there is nothing to
    // update.
    if (!notice || !text) return;
    const std::string problem = engine().prefs().saveProblem();
    if (!problem.empty()) {
        const std::string shown = kSaveProblemPrefix + problem;
        // Written only on a difference, so a lasting problem does not set the same text again on
        // every update.
        if (text->text != shown) text->text = shown;
    }
    if (notice->activeSelf() != !problem.empty()) notice->setActive(!problem.empty());
}

void buildSaveProblemNotice(Scene& scene, SceneObject& canvas) {
    SceneObject& watch = uiObject(scene, "SaveProblemWatch", canvas);
    // Under the colour dots of the level caption, over the sky and water, clear of the board.
    TextLabel& text = label(scene, "saveProblemNotice", canvas, {0.5f, 0}, {0, 400}, {1000, 64}, "", 34);
    text.color = {1, 1, 1, 1};
    Image& back = text.object().addComponent<Image>();
    back.color = {0.55f, 0.1f, 0.08f, 0.85f};
    back.cornerRadius = 32;
    text.object().setActive(false);
    SaveProblemNotice& notice = watch.addComponent<SaveProblemNotice>();
    notice.notice = &text.object();
    notice.text = &text;
}

}  // namespace bs::content
