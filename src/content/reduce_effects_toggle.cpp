/*
 * Builds the settings row that flips the reduce-effects setting and shows its state. The row's
 * button runs the component's named operation, which writes the setting and then calls follow() to
 * show or hide the ON badge from the value read back. Because follow() also runs on enable and
 * update, a change made elsewhere reaches the badge too.
 */
#include "content/reduce_effects_toggle.h"

#include "content/ui_builders.h"
#include "platform/engine.h"
#include "platform/scene.h"
#include "platform/widgets.h"
#include "presentation/reduce_effects.h"

namespace bs::content {

ReduceEffectsToggle::ReduceEffectsToggle() {
    defineOperation("ToggleReduceEffects", [this] {
        setReduceEffects(engine(), !reduceEffects(engine()));
        follow();
    });
}

void ReduceEffectsToggle::follow() {
    if (SceneObject* marker = onMarker.get()) {
        const bool on = reduceEffects(engine());
        if (marker->activeSelf() != on) marker->setActive(on);
    }
}

void buildReduceEffectsToggle(Scene& scene, SceneObject& card, Vec2 at, Vec2 size) {
    SceneObject& row = placed(scene, "reduceEffectsToggle", card, {0.5f, 0}, at, size);
    Image& face = row.addComponent<Image>();
    face.color = kSettingsRowColor;
    // Half the height as radius makes the ends full half circles.
    face.cornerRadius = size.y / 2;
    ReduceEffectsToggle& toggle = row.addComponent<ReduceEffectsToggle>();
    row.addComponent<Button>().addAction(row, "ToggleReduceEffects");
    label(scene, "reduceEffectsText", row, {0, 0.5f}, {250, 0}, {420, 100}, "Reduce effects", 52).align = TextAlign::Left;

    const auto badge = [&](const char* name, const char* text, Color color) -> SceneObject& {
        SceneObject& b = placed(scene, name, row, {1, 0.5f}, {-110, 0}, {150, 90});
        Image& i = b.addComponent<Image>();
        i.color = color;
        i.cornerRadius = 45;
        label(scene, std::string(name) + "Text", b, {0.5f, 0.5f}, {0, 0}, {150, 90}, text, 50);
        return b;
    };
    badge("reduceEffectsOff", "OFF", kSettingsOffBadgeColor);
    // Both badges share one place and size; ON is made second, so it is drawn over OFF, which
    // stays active.
    SceneObject& on = badge("reduceEffectsOn", "ON", kSettingsOnBadgeColor);
    on.setActive(false);
    toggle.onMarker = &on;
}

}  // namespace bs::content
