#include "content/panel_escape.h"

#include <string_view>

#include "platform/engine.h"
#include "platform/scene.h"
#include "platform/scene_object.h"
#include "platform/widgets.h"

namespace bs::content {

namespace {

struct WayOut {
    std::string_view panel, button;
};
// Each panel that the player can leave, and the control that leaves it.
constexpr WayOut kWaysOut[] = {
    {"UiSettings", "SettingsClose"},          {"resetConfirm", "resetConfirmNoButton"},
    {"transferEntry", "TransferCancelButton"}, {"UiThemes", "closeThemesButton"},
    {"UiRateUs", "rateLaterButton"},           {"UIsupriseResult", "supriseCloseButton"},
    {"UiLevels", "levelsCloseButton"},
};

// The last drawn of the objects that keep presses from what is behind them (the one on top: the
// renderer draws depth first, a parent before its children, the roots in order), or null.
const SceneObject* topPanel(const SceneObject& o, const SceneObject* top) {
    if (!o.alive() || !o.activeSelf()) return top;
    if (const Image* image = o.getComponent<Image>(); image && image->enabled() && image->blocksPresses) top = &o;
    for (const SceneObject* c : o.children()) top = topPanel(*c, top);
    return top;
}

SceneObject* below(const SceneObject& o, std::string_view name) {
    for (SceneObject* c : o.children()) {
        if (!c->activeSelf()) continue;
        if (c->name() == name) return c;
        if (SceneObject* found = below(*c, name)) return found;
    }
    return nullptr;
}

}  // namespace

Button* escapeButton(const Scene& scene) {
    const SceneObject* top = nullptr;
    for (const SceneObject* root : scene.roots()) top = topPanel(*root, top);
    // It is a panel that can be left, or a part of one (the level select's header and foot).
    for (const SceneObject* panel = top; panel; panel = panel->parent())
        for (const WayOut& way : kWaysOut) {
            if (panel->name() != way.panel) continue;
            SceneObject* control = below(*panel, way.button);
            Button* button = control ? control->getComponent<Button>() : nullptr;
            return button && button->enabled() && button->interactable ? button : nullptr;
        }
    return nullptr;
}

void PanelEscape::onUpdate() {
    if (!engine().input().keyDown("Escape")) return;
    if (Button* way = escapeButton(object().scene())) {
        way->pressedUntil = engine().time() + 0.12f;  // it shows pressed, as under a finger
        way->click();
    }
}

}  // namespace bs::content
