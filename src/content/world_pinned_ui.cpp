/*
 * Projects the object's world position through the first active camera found and rewrites its
 * rectangle so that the pivot lands on that pixel, converting screen pixels to reference pixels on
 * the way.
 */
#include "content/world_pinned_ui.h"

#include "platform/engine.h"
#include "platform/render_components.h"
#include "platform/scene.h"
#include "platform/widgets.h"

namespace bs::content {

void WorldPinnedUi::place() {
    UiRect* rect = object().getComponent<UiRect>();
    Camera* camera = nullptr;
    for (Camera* c : object().scene().findComponents<Camera>())
        if (c->isActiveAndEnabled()) {
            camera = c;
            break;
        }
    const Engine& e = engine();
    const float scale = uiScale(e.screenWidth(), e.screenHeight());
    float x = 0, y = 0;
    if (!rect || !camera || scale <= 0 || !camera->worldToScreen(object().position(), e.screenWidth(), e.screenHeight(), x, y)) {
        // The rectangle keeps its last place here; only screen_ tells that the point was not
        // shown.
        screen_ = {-1, -1};
        return;
    }
    screen_ = {x, y};
    // Anchored at the top left of the canvas, in reference pixels.
    const Vec2 at{x / scale, y / scale};
    rect->anchorMin = rect->anchorMax = {0, 0};
    // A point at 300 with size 200 and pivot 0.5 gives 200 to 400.
    rect->offsetMin = {at.x - size.x * pivot.x, at.y - size.y * pivot.y};
    rect->offsetMax = {rect->offsetMin.x + size.x, rect->offsetMin.y + size.y};
}

}  // namespace bs::content
