// UI layout in the reference canvas, and button actions.
#include "platform/widgets.h"

#include <algorithm>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "platform/scene_object.h"

namespace bs {

float uiScale(int width, int height) {
    return std::min(float(width) / kCanvasWidth, float(height) / kCanvasHeight);
}

namespace {
// Rectangle in reference units of the canvas (which is the screen divided by the scale); `root` is
// the part of it the top-level UI lays out in (inside the screen's insets).
bool referenceRect(const SceneObject& o, const Rect& root, Rect& out) {
    const UiRect* r = o.getComponent<UiRect>();
    if (!r) return false;
    Rect parent = root;
    if (o.parent()) {
        Rect p;
        if (referenceRect(*o.parent(), root, p)) parent = p;
    }
    const float x0 = parent.x + parent.w * r->anchorMin.x + r->offsetMin.x;
    const float y0 = parent.y + parent.h * r->anchorMin.y + r->offsetMin.y;
    const float x1 = parent.x + parent.w * r->anchorMax.x + r->offsetMax.x;
    const float y1 = parent.y + parent.h * r->anchorMax.y + r->offsetMax.y;
    const Vec3 scale = o.localScale();
    const float w = std::max(0.0f, x1 - x0) * std::max(0.0f, scale.x);
    const float h = std::max(0.0f, y1 - y0) * std::max(0.0f, scale.y);
    const float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
    out = {cx - w / 2, cy - h / 2, w, h};
    return true;
}
}  // namespace

bool uiScreenRect(const SceneObject& object, int width, int height, Rect& out) {
    const float s = uiScale(width, height);
    if (s <= 0) return false;
    Rect r;
    // The engine's insets are for its own screen size; a layout for another size has none.
    const Engine& engine = object.scene().engine();
    Engine::ScreenInsets in;
    if (width == engine.screenWidth() && height == engine.screenHeight()) in = engine.screenInsets();
    const Rect root{in.left / s, in.top / s, std::max(0.0f, float(width) - in.left - in.right) / s,
                    std::max(0.0f, float(height) - in.top - in.bottom) / s};
    if (!referenceRect(object, root, r)) return false;
    out = {r.x * s, r.y * s, r.w * s, r.h * s};
    return true;
}

void Button::addAction(SceneObject& target, const std::string& operation) {
    onClick.push_back({Ref<SceneObject>(&target), operation});
}

void Button::click() {
    // Copy: an action may reload the scene or rebind this button.
    const auto actions = onClick;
    for (const Action& a : actions) {
        SceneObject* target = a.target.get();
        if (!target) continue;
        bool ran = false;
        for (size_t i = 0; i < target->components().size() && !ran; ++i)
            ran = target->components()[i]->callOperation(a.operation);
        if (!ran) log().error("button " + object().name() + ": no operation " + a.operation + " on " + target->name());
    }
}

}  // namespace bs
