// Pointer presses: immediate-mode buttons first, then UI buttons (topmost first), then the nearest
// collider under a camera ray, whose object (or nearest ancestor that wants it) takes the press.
#include <limits>

#include "engine/engine_host.h"
#include "engine/scene_access.h"
#include "platform/gui.h"
#include "platform/render_components.h"
#include "platform/widgets.h"

namespace bs {

namespace {

// UI objects in draw order: depth first from the roots, children in order.
void collectUi(SceneObject* o, std::vector<SceneObject*>& out) {
    // An inactive object hides its whole subtree. Its own flag is enough here, because the walk
    // starts at the roots and has already passed every ancestor.
    if (!o->alive() || !o->activeSelf()) return;
    if (o->getComponent<UiRect>()) out.push_back(o);
    for (SceneObject* c : o->children()) collectUi(c, out);
}

}  // namespace

void EngineHost::deliverInput() {
    if (presses_.empty()) return;
    std::vector<Press> presses;
    // Emptying the member first means a press queued by a handler goes into a fresh list for the
    // next delivery and cannot disturb this loop.
    presses.swap(presses_);
    for (const Press& p : presses) deliverPress(p);
}

bool EngineHost::deliverPress(const Press& p) {
    // Immediate-mode buttons.
    Gui gui(Gui::Mode::Press, uiScale(width_, height_));
    gui.setPress(p.x, p.y);
    // The component's own onGui code sees its button return true and runs the action there; the
    // walk ends once the press is taken.
    SceneAccess::forEachLiveComponent(*scene_, [&gui](Component& c) {
        c.onGui(gui);
        return !gui.pressTaken();
    });
    if (gui.pressTaken()) return true;

    // Retained UI: the last drawn is on top.
    std::vector<SceneObject*> ui;
    for (SceneObject* root : scene_->roots()) collectUi(root, ui);
    for (auto it = ui.rbegin(); it != ui.rend(); ++it) {
        SceneObject* o = *it;
        Rect r;
        if (!uiScreenRect(*o, width_, height_, r) || !r.contains(p.x, p.y)) continue;
        if (Button* b = o->getComponent<Button>(); b && b->enabled()) {
            // A button that is not interactable still swallows the press, so nothing beneath it
            // reacts. A disabled one falls through to the image test below.
            if (b->interactable) {
                b->pressedUntil = time() + 0.12f;
                b->click();
            }
            return true;
        }
        if (Image* img = o->getComponent<Image>(); img && img->enabled() && img->blocksPresses) return true;
    }

    // The world.
    Component* target = pressTargetAt(p.x, p.y);
    if (!target) return false;
    for (SceneObject* o = &target->object(); o; o = o->parent()) {
        bool taken = false;
        const auto& components = SceneAccess::components(*o);
        // Every component of the object gets the press, even after one has taken it. The index and
        // the size are read anew each round because a handler may add components while the loop
        // runs.
        for (size_t k = 0; k < components.size(); ++k) {
            Component* c = components[k].get();
            if (c->started() && c->isActiveAndEnabled() && c->onPointerPress()) taken = true;
            // A handler may destroy its own object; the press then counts as delivered and the
            // climb to the parents stops.
            if (!o->alive()) return true;
        }
        if (taken) return true;
    }
    return false;
}

SceneObject* EngineHost::colliderAt(float x, float y) {
    Camera* cam = activeCamera(*scene_);
    if (!cam) return nullptr;
    Vec3 origin, dir;
    cam->screenRay(x, y, width_, height_, origin, dir);
    float best = std::numeric_limits<float>::max();
    SceneObject* hit = nullptr;
    for (BoxCollider* box : scene_->findComponents<BoxCollider>()) {
        if (!box->enabled()) continue;
        const float d = box->raycast(origin, dir);
        // A negative distance is a miss. On equal distances the collider found first stays.
        if (d >= 0 && d < best) {
            best = d;
            hit = &box->object();
        }
    }
    return hit;
}

Component* EngineHost::pressTargetAt(float x, float y) {
    SceneObject* hit = colliderAt(x, y);
    if (!hit) return nullptr;
    return hit->components().empty() ? nullptr : hit->components().front().get();
}

}  // namespace bs
