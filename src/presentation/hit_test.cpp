/*
 * Turns the pointer's position and the Fire1 button into enter, press, release and exit events by
 * comparing each frame with the flags left by the last one. Each event is logged, and entering and
 * releasing also cast a camera ray at the scene's boxes.
 */
#include "presentation/hit_test.h"

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/render_components.h"
#include "platform/scene.h"

namespace bs {

namespace {
constexpr float kRayLength = 100;
constexpr float kDragDistance = 5;

Camera* mainCamera(Scene& scene) {
    for (Camera* c : scene.findComponents<Camera>())
        if (c->isActiveAndEnabled()) return c;
    return nullptr;
}
}  // namespace

bool HitTest::pointerOnMe() const {
    const Vec2 p = engine().input().pointer();
    // A hit on a child's collider counts as well, since the walk goes up through the parents.
    for (const SceneObject* hit = engine().colliderAt(p.x, p.y); hit; hit = hit->parent())
        if (hit == &object()) return true;
    return false;
}

void HitTest::onUpdate() {
    const Input& input = engine().input();
    const bool on = pointerOnMe();
    if (on && !over_) OnPointerEnter();
    if (on && input.keyDown("Fire1")) OnPointerDown();
    // Release depends on where the press began, not on where the pointer is now, so it is reported
    // even after the pointer has left.
    if (pressedHere_ && input.keyUp("Fire1")) OnPointerUp();
    if (!on && over_) OnPointerExit();
    // Stored last: the enter and exit tests above need the previous frame's value.
    over_ = on;

    SceneObject* ball = active_ball.get();
    Camera* camera = mainCamera(object().scene());
    if (dragging && ball && camera) {
        Vec3 origin, direction;
        camera->screenRay(input.pointer().x, input.pointer().y, engine().screenWidth(), engine().screenHeight(), origin,
                          direction);
        ball->setPosition(origin + direction * kDragDistance);
    }
}

void HitTest::rayCheck() {
    Camera* camera = mainCamera(object().scene());
    if (!camera) return;
    const Vec2 p = engine().input().pointer();
    Vec3 origin, direction;
    camera->screenRay(p.x, p.y, engine().screenWidth(), engine().screenHeight(), origin, direction);
    for (BoxCollider* box : object().scene().findComponents<BoxCollider>()) {
        // A disabled box gets -1, which the range test below rejects.
        const float d = box->enabled() ? box->raycast(origin, direction) : -1;
        if (d >= 0 && d <= kRayLength) {
            log().info("Hit something!");
            // One hit settles the question; it is the first in the scene's list, not necessarily
            // the nearest.
            return;
        }
    }
}

void HitTest::OnPointerEnter() {
    log().info("HitTest: pointer entered " + object().name());
    rayCheck();
}

void HitTest::OnPointerExit() {
    log().info("HitTest: pointer left " + object().name());
    dragging = false;
}

void HitTest::OnPointerDown() {
    log().info("HitTest: pointer pressed on " + object().name());
    pressedHere_ = true;
}

void HitTest::OnPointerUp() {
    log().info("HitTest: pointer released on " + object().name());
    pressedHere_ = false;
    dragging = false;
    rayCheck();
}

}  // namespace bs
