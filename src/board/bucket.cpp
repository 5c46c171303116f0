/*
 * Runs one tube as a stack of balls: it is filled from a level record, passes taps to the game
 * manager, and takes and gives up balls. Push adds a ball and can run CheckCompleted, which on
 * four balls of one colour normally locks clicks and starts the shake, then marks the bucket done
 * and asks the level whether the game is finished. The shake moves between positions that onStart
 * takes from the resting place, so the start must have run first; its end unlocks clicks again.
 */
#include "board/bucket.h"

#include "app/game_manager.h"
#include "board/ball.h"
#include "board/level_manager.h"
#include "board/level_records.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/render_components.h"
#include "progress/preference_keys.h"
#include "progress/saved_values.h"

namespace bs {

Bucket::Bucket() {
    defineOperation("PrepareTheme", [this] { PrepareTheme(); });
    defineOperation("FinishShake", [this] { FinishShake(); });
    defineOperation("CheckCompleted", [this] { CheckCompleted(); });
    defineOperation("Reset", [this] { Reset(); });
}

void Bucket::onCreate() {
    if (gm) return;
    if (SceneObject* o = object().scene().find("GameManager")) gm = o->getComponent<GameManager>();
}

void Bucket::onStart() {
    PrepareTheme();
    bc_pos = object().localPosition();
    bc_up_pos = bc_pos - Vec3::up() * 0.08f;
    bc_down_pos = bc_pos + Vec3::up() * 0.002f;
}

bool Bucket::onPointerPress() {
    // Every tap goes to the controller, full or empty; it decides.
    if (GameManager* g = gm.get()) g->Clicked(*this);
    return true;
}

void Bucket::InstantiateBucket(const LevelBucket& lbb, LevelManager& lmana) {
    gm = lmana.gm;
    object().setName(lbb.name);
    object().setPosition(lbb.position);
    object().setLocalScale(lbb.scale);
    isBlank = lbb.isBlank;
    lm = &lmana;
    bucket_id = lbb.bucket_id;
    lmana.buckets.push_back(this);

    Scene& scene = object().scene();
    // The records must come bottom ball first, because their order becomes the stack order and the
    // last one is the ball GetLastBall returns.
    for (const LevelBucketBall& record : lbb.balls) {
        SceneObject* made = scene.instantiate("Ball");
        Ball* b = made ? made->getComponent<Ball>() : nullptr;
        if (!b) {
            log().error("Bucket " + lbb.name + ": the \"Ball\" template makes no ball");
            if (made) scene.destroy(made);
            return;
        }
        made->setParent(ball_container.get(), true);
        made->setPosition(record.pos);
        made->setLocalScale(record.sca);
        made->setName(record.name);
        b->bucket_id = record.bucket_id;
        b->bucket = &object();
        b->setColor(record.color);
        b->gm = gm;
        balls.push_back(b);
        b->setEnabled(true);
    }
}

void Bucket::PrepareTheme() { ChangeBucketTheme(savedValue(engine().prefs(), prefkeys::kBucketTheme, 0)); }

void Bucket::ChangeBucketTheme(int32_t themeNumber) {
    // The tube is the object's first child, so the order of children matters; once found, the
    // holder is kept.
    if (!mf) {
        SceneObject* tube = object().child(0);
        mf = tube ? tube->getComponent<MeshHolder>() : nullptr;
    }
    GameManager* g = gm.get();
    if (!g || !mf) return;
    if (themeNumber < 0 || size_t(themeNumber) >= g->bucket_meshes.size()) {
        log().error("Bucket " + object().name() + ": no bucket theme " + std::to_string(themeNumber));
        return;
    }
    SceneObject* entry = g->bucket_meshes[size_t(themeNumber)].get();
    const MeshHolder* source = entry ? entry->getComponent<MeshHolder>() : nullptr;
    if (source) mf->mesh = source->mesh;
}

Ball* Bucket::GetLastBall() const { return balls.empty() ? nullptr : balls.back().get(); }

// The ball count is the stack position of the next ball: with one ball, adress maps 1 to 2, the
// second slot from the bottom. A count of four has no key in the map, which gives -1.
int32_t Bucket::GetEmptySlotLogic() const {
    const auto it = adress.find(GetEmptySlot());
    return it == adress.end() ? -1 : it->second;
}

Vec3 Bucket::getPushTargetVector() const {
    const int32_t entry = GetEmptySlotLogic();
    if (entry < 0 || size_t(entry) >= points.size() || !points[size_t(entry)]) {
        // Callers make sure of room first; a full bucket has no next slot.
        log().error("Bucket " + object().name() + ": no free slot to land in");
        return pick_point ? pick_point->position() : object().position();
    }
    return points[size_t(entry)]->position();
}

std::string Bucket::n() const { return object().name(); }

// Only the bookkeeping and the parent change here; the ball is not moved to its slot. Ask
// getPushTargetVector before this call: with two balls it gives points[1], after the push already
// points[0].
void Bucket::Push(Ball& ball, bool check) {
    ball.bucket_id = bucket_id;
    ball.object().setParent(ball_container.get(), true);
    balls.push_back(&ball);
    if (check) CheckCompleted();
}

// Drops the reference only; the ball object lives on, so it can be pushed to another bucket.
void Bucket::ClearLastBall() {
    if (!balls.empty()) balls.pop_back();
}

void Bucket::Reset() {
    Scene& scene = object().scene();
    for (const Ref<Ball>& b : balls)
        if (Ball* ball = b.get()) scene.destroy(&ball->object());
    balls.clear();
    isBlank = true;
    completionPlayed = false;
}

void Bucket::CheckCompleted() {
    if (balls.size() != 4 || !balls[0]) return;
    const int32_t c = balls[0]->color;
    for (const Ref<Ball>& b : balls)
        if (!b || b->color != c) return;
    GameManager* g = gm.get();
    // The flag covers one completion: it is cleared here, so a later one shakes again unless the
    // flag is set anew.
    if (completionPlayed) {
        completionPlayed = false;
    } else {
        if (g) g->isClickAvailable = false;
        FinishShake();
    }
    isDone = true;
    // The shake has only been started at this point; a finished level is reported without waiting
    // for its end.
    if (LevelManager* level = lm.get(); level && level->CheckGameFinished() && g) g->LevelIsFinished();
}

// Starts and ends at rest: 0.05 s plus five legs of 0.1 s, 0.55 s in all. The callbacks hold a Ref
// and test it, since the bucket may be gone before the tween ends.
void Bucket::FinishShake() {
    const Ref<Bucket> self(this);
    const auto progress = [self](const Tween& t) {
        if (Bucket* b = self.get()) b->updateMoveAnimation(t);
    };
    engine()
        .tweens()
        .on(object(), "MoveBall")
        .to(bc_pos, bc_up_pos, 0.05f)
        .progress(progress)
        .then(bc_up_pos, bc_down_pos, 0.1f)
        .progress(progress)
        .then(bc_down_pos, bc_up_pos, 0.1f)
        .progress(progress)
        .then(bc_up_pos, bc_down_pos, 0.1f)
        .progress(progress)
        .then(bc_down_pos, bc_up_pos, 0.1f)
        .progress(progress)
        .then(bc_up_pos, bc_pos, 0.1f)
        .progress(progress)
        .complete([self](const Tween& t) {
            if (Bucket* b = self.get()) b->shakeCompleted(t);
        })
        .start();
}

void Bucket::updateMoveAnimation(const Tween& tween) { object().setLocalPosition(tween.value()); }

void Bucket::shakeCompleted(const Tween& tween) {
    if (GameManager* g = gm.get()) g->isClickAvailable = true;
}

}  // namespace bs
