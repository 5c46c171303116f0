/*
 * Polls the board in play each frame and compares each tube's completeness with what its cap
 * record last showed, acting only on a change. A tube's first completion creates a cap object as
 * its child; later ones reuse that object, recoloured and popped up again from nothing.
 */
#include "presentation/completed_tube_caps.h"

#include <string>

#include "app/game_manager.h"
#include "board/ball.h"
#include "board/bucket.h"
#include "board/level_manager.h"
#include "platform/engine.h"
#include "platform/scene_object.h"
#include "platform/render_components.h"
#include "platform/resources.h"
#include "platform/scene.h"
#include "platform/tween.h"
#include "presentation/board_colours.h"

namespace bs {

namespace {
constexpr const char* kPopKey = "TubeCapPop";
}  // namespace

void CompletedTubeCaps::onUpdate() {
    const GameManager* g = gm.get();
    const LevelManager* board = g ? boardInPlay(*g) : nullptr;
    if (!board) return;
    for (const Ref<Bucket>& b : board->buckets) {
        Bucket* bucket = b.get();
        if (!bucket) continue;
        // Both tests count: once a ball leaves, the size falls to 3 and the cap goes, whatever the
        // flag says.
        const bool complete = bucket->isDone && bucket->balls.size() == 4;
        Cap* known = nullptr;
        for (Cap& c : caps_)
            if (c.bucket.get() == bucket) known = &c;
        // An incomplete tube with no visible cap needs nothing, so caps are made only for tubes
        // that complete.
        if (!complete && (!known || !known->shown)) continue;
        Cap& cap = known ? *known : capFor(*bucket);
        if (complete && !cap.shown) {
            show(cap, *bucket);
        } else if (!complete && cap.shown) {
            cap.shown = false;
            if (SceneObject* o = cap.cap.get()) o->setActive(false);
        }
    }
}

SceneObject* CompletedTubeCaps::capOf(const Bucket& bucket) const {
    for (const Cap& c : caps_)
        if (c.bucket.get() == &bucket) return c.cap.get();
    return nullptr;
}

CompletedTubeCaps::Cap& CompletedTubeCaps::capFor(Bucket& bucket) {
    SceneObject& o = object().scene().createObject("tubeCap", &bucket.object());
    o.addComponent<MeshHolder>().mesh = engine().resources().mesh(mesh);
    o.addComponent<MeshRenderer>();
    o.setLocalPosition(capPlace);
    o.setActive(false);
    caps_.push_back({&bucket, &o, false});
    // This reference holds only until the next push_back, which may move the records; onUpdate is
    // done with it before then.
    return caps_.back();
}

void CompletedTubeCaps::show(Cap& cap, Bucket& bucket) {
    SceneObject* o = cap.cap.get();
    if (!o) return;
    cap.shown = true;
    // The material of the tube's own balls: the cap is drawn exactly in their colour.
    const Ball* top = bucket.balls.empty() ? nullptr : bucket.balls.back().get();
    if (MeshRenderer* r = o->getComponent<MeshRenderer>())
        if (top && top->mr) r->material = top->mr->material;
    // Zero before activating, so a reused cap does not appear at its old size.
    o->setLocalScale({0, 0, 0});
    o->setActive(true);
    const Ref<SceneObject> target(o);
    // The record's index is part of the key, so tubes completing together have separate pops.
    engine()
        .tweens()
        .on(*o, std::string(kPopKey) + std::to_string(size_t(&cap - caps_.data())))
        .to({0, 0, 0}, capScale, popSeconds, Easing::CubicOut)
        .progress([target](const Tween& t) {
            if (SceneObject* c = target.get()) c->setLocalScale(t.value());
        })
        .start();
}

}  // namespace bs
