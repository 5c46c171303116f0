#include "backends/script/bucket_tap.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "board/bucket.h"
#include "platform/engine.h"
#include "platform/render_components.h"
#include "platform/widgets.h"

namespace bs::script {

namespace {

// The screen rects of the UI that takes a press: enabled buttons and panels that block presses.
std::vector<Rect> pressTakingRects(Engine& engine) {
    std::vector<Rect> out;
    for (const auto& owned : engine.scene().objects()) {
        const SceneObject& o = *owned;
        if (!o.alive() || !o.activeInHierarchy() || !o.getComponent<UiRect>()) continue;
        const Button* button = o.getComponent<Button>();
        const Image* image = o.getComponent<Image>();
        const bool takes = (button && button->enabled()) || (image && image->enabled() && image->blocksPresses);
        if (!takes) continue;
        Rect r;
        if (uiScreenRect(o, engine.screenWidth(), engine.screenHeight(), r)) out.push_back(r);
    }
    return out;
}

}  // namespace

bool uiTakesPress(Engine& engine, float x, float y) {
    for (const Rect& r : pressTakingRects(engine))
        if (r.contains(x, y)) return true;
    return false;
}

std::optional<Vec2> bucketTapPoint(Engine& engine, const Bucket& bucket) {
    SceneObject* tube = bucket.object().child(0);
    const BoxCollider* box = tube ? tube->getComponent<BoxCollider>() : nullptr;
    Camera* camera = activeCamera(engine.scene());
    if (!box || !camera) return std::nullopt;
    const int w = engine.screenWidth(), h = engine.screenHeight();

    // The screen box around the projected corners of the collider.
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    const Vec3 half = box->size * 0.5f;
    for (int i = 0; i < 8; ++i) {
        const Vec3 local = box->center + Vec3{i & 1 ? half.x : -half.x, i & 2 ? half.y : -half.y, i & 4 ? half.z : -half.z};
        float sx, sy;
        if (!camera->worldToScreen(tube->worldMatrix().transformPoint(local), w, h, sx, sy)) continue;
        x0 = std::min(x0, sx), y0 = std::min(y0, sy), x1 = std::max(x1, sx), y1 = std::max(y1, sy);
    }
    x0 = std::max(x0, 0.0f), y0 = std::max(y0, 0.0f);
    x1 = std::min(x1, float(w) - 1), y1 = std::min(y1, float(h) - 1);
    if (x0 > x1 || y0 > y1) return std::nullopt;

    // Sample the box, nearest the middle first: a front tube may hide part of one behind it.
    constexpr int kSteps = 12;
    std::vector<Vec2> samples;
    for (int i = 0; i <= kSteps; ++i)
        for (int j = 0; j <= kSteps; ++j)
            samples.push_back({x0 + (x1 - x0) * float(i) / kSteps, y0 + (y1 - y0) * float(j) / kSteps});
    const Vec2 mid{(x0 + x1) / 2, (y0 + y1) / 2};
    std::stable_sort(samples.begin(), samples.end(), [&](const Vec2& a, const Vec2& b) {
        return std::hypot(a.x - mid.x, a.y - mid.y) < std::hypot(b.x - mid.x, b.y - mid.y);
    });
    // The engine's pick of a press (the nearest enabled collider on the active camera's ray) and the
    // UI that would take it, gathered once for all the samples: nothing moves between them.
    std::vector<const BoxCollider*> colliders;
    for (const BoxCollider* c : engine.scene().findComponents<BoxCollider>())
        if (c->enabled()) colliders.push_back(c);
    const std::vector<Rect> ui = pressTakingRects(engine);
    const auto hitAt = [&](const Vec2& p) -> const SceneObject* {
        Vec3 origin, dir;
        camera->screenRay(p.x, p.y, w, h, origin, dir);
        float best = std::numeric_limits<float>::max();
        const SceneObject* hit = nullptr;
        for (const BoxCollider* c : colliders) {
            const float d = c->raycast(origin, dir);
            if (d >= 0 && d < best) best = d, hit = &c->object();
        }
        return hit;
    };
    for (const Vec2& p : samples) {
        if (std::any_of(ui.begin(), ui.end(), [&](const Rect& r) { return r.contains(p.x, p.y); })) continue;
        if (hitAt(p) == tube) return p;
    }
    return std::nullopt;
}

}  // namespace bs::script
