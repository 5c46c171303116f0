// The player's moves: a tap lifts the top ball of a bucket, the next tap drops it into a bucket
// with room. Taps during an animation are dropped, not queued: isClickAvailable is cleared before
// every animation and set again only when it completes.
#include "app/game_manager.h"
#include "board/ball.h"
#include "board/bucket.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "presentation/haptics.h"

namespace bs {

namespace {
constexpr const char* kMoveKey = "MoveBall";
}  // namespace

void GameManager::Clicked(Bucket& b) {
    // After the level end the board is finished business: a second end would credit it twice.
    if (!isClickAvailable || levelEnded_) return;
    if (!b.pick_point || !b.curve_point) {
        log().error("Bucket " + b.n() + " has no hover point or waypoint: tap ignored");
        return;
    }
    bucket = &b;
    if (isPicked) {
        Ball* held = ball.get();
        if (!held) return;
        // The ball's own bucket always has the room the ball left.
        if (held->bucket_id != b.bucket_id && !b.isAwailableForPush()) return;
        isClickAvailable = false;
        startPush(b);
        return;
    }
    if (b.isAwailableForPull()) {
        ball = b.GetLastBall();
        if (!ball) return;
        isClickAvailable = false;
        startPick(b);
        Haptics::Special_2(engine());
    }
}

void GameManager::startPick(Bucket& source) {
    const Ref<GameManager> self(this);
    SceneObject& moving = ball->object();
    engine()
        .tweens()
        .on(moving, kMoveKey)
        .to(moving.position(), source.pick_point->position(), 0.1f, Easing::CubicIn)
        .progress([self](const Tween& t) {
            if (GameManager* g = self.get()) g->updateMoveAnimation(t);
        })
        .complete([self](const Tween& t) {
            if (GameManager* g = self.get()) g->completePickAnimation(t);
        })
        .start();
}

void GameManager::startPush(Bucket& target) {
    // Every point of the path, the landing slot included, is fixed now, at the tap.
    const Vec3 landing = target.getPushTargetVector();
    const Vec3 curve = target.curve_point->position();
    const Vec3 hover = target.pick_point->position();
    SceneObject& moving = ball->object();
    const Ref<GameManager> self(this);
    const auto progress = [self](const Tween& t) {
        if (GameManager* g = self.get()) g->updateMoveAnimation(t);
    };
    engine()
        .tweens()
        .on(moving, kMoveKey)
        .to(moving.position(), curve, 0.05f, Easing::CubicOut)
        .progress(progress)
        .then(curve, hover, 0.1f, Easing::QuadInOut)
        .progress(progress)
        .then(hover, landing, 0.03f, Easing::QuadInOut)
        .progress(progress)
        .complete([self](const Tween& t) {
            if (GameManager* g = self.get()) g->completePushAnimation(t);
        })
        .start();
}

void GameManager::updateMoveAnimation(const Tween& tween) {
    if (Ball* b = ball.get()) b->object().setPosition(tween.value());
}

void GameManager::completePickAnimation(const Tween& tween) {
    if (Bucket* source = bucket.get()) {
        source->ClearLastBall();
        source->isDone = false;
    }
    isClickAvailable = true;
    isPicked = true;
}

void GameManager::completePushAnimation(const Tween& tween) {
    isClickAvailable = true;
    isPicked = false;
    Bucket* target = bucket.get();
    Ball* b = ball.get();
    if (target && b) target->Push(*b, true);
    Haptics::Special_1(engine());
}

}  // namespace bs
