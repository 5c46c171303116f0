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

bool fillsItsParent(const SceneObject& o) {
    const UiRect* r = o.getComponent<UiRect>();
    return r && r->anchorMin.x == 0 && r->anchorMin.y == 0 && r->anchorMax.x == 1 && r->anchorMax.y == 1 &&
           r->offsetMin.x == 0 && r->offsetMin.y == 0 && r->offsetMax.x == 0 && r->offsetMax.y == 0;
}

// The last drawn of the screens that cover everything and keep presses from what is behind them
// (the one on top: the renderer draws depth first, a parent before its children, the roots in
// order), or null. A strip that only keeps its own presses (the banner) is no screen.
const SceneObject* topPanel(const SceneObject& o, bool fullScreen, const SceneObject* top) {
    if (!o.alive() || !o.activeSelf()) return top;
    fullScreen = fullScreen && fillsItsParent(o);
    if (const Image* image = o.getComponent<Image>(); fullScreen && image && image->enabled() && image->blocksPresses)
        top = &o;
    for (const SceneObject* c : o.children()) top = topPanel(*c, fullScreen, top);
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
    for (const SceneObject* root : scene.roots()) top = topPanel(*root, true, top);
    if (!top) return nullptr;
    for (const WayOut& way : kWaysOut) {
        if (top->name() != way.panel) continue;
        SceneObject* control = below(*top, way.button);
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
