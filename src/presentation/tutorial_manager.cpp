// Every step runs the same chain of delayed calls: Animation, 0.3 s later the jump (Goto_), 0.1 s
// later the press (_Goto, HandClick), 0.4 s later the release and the scripted action
// (HandClickDone), 0.7 s later the next Animation: 1.5 s a step.
#include "presentation/tutorial_manager.h"

#include "app/game_manager.h"
#include "board/ball.h"
#include "board/bucket.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/scene_object.h"
#include "platform/widgets.h"
#include "presentation/haptics.h"

namespace bs {

namespace {
constexpr const char* kMoveKey = "MoveBall";
// The twelfth press leaves animation_index at 13, so the next Animation call goes past this limit
// and closes the overlay.
constexpr int32_t kLastStep = 12;
}  // namespace

TutorialManager::TutorialManager() {
    // The invoke() calls below name the steps by these strings; a string changed on one side alone
    // breaks the chain.
    defineOperation("Animation", [this] { Animation(); });
    defineOperation("Goto_", [this] { Goto_(); });
    defineOperation("_Goto", [this] { _Goto(); });
    defineOperation("HandClick", [this] { HandClick(); });
    defineOperation("HandClickDone", [this] { HandClickDone(); });
}

void TutorialManager::onStart() {
    engine().tweens().setDiscardOnSceneLoad(true);
    if (SceneObject* h = hand.get()) {
        if (!points.empty() && points[0]) h->setPosition(points[0]->position());
        h->setActive(true);
    }
    // _Goto runs what is stored here 0.1 s after each jump. Without it the chain stops, since only
    // HandClick schedules the release.
    action = [this] {
        log().info("goto click done !");
        HandClick();
    };
    invoke("Animation", 1.0f);
}

void TutorialManager::Animation() {
    // Returning without an invoke() is what ends the chain. The last landing is over by then: its
    // tween takes 0.18 s, and this call comes 0.7 s after the release that started it.
    if (animation_index > kLastStep) {
        if (GameManager* g = gm.get())
            if (SceneObject* overlay = g->UITutorial.get()) overlay->setActive(false);
        return;
    }
    // A missing marker is an authoring error; the hand then stays where it is.
    const size_t i = size_t(animation_index);
    const SceneObject* marker = i < points.size() ? points[i].get() : nullptr;
    Goto(marker ? marker->position() : targetFix);
}

void TutorialManager::Goto(const Vec3& v) {
    targetFix = v;
    invoke("Goto_", 0.3f);
}

void TutorialManager::Goto_() {
    if (SceneObject* h = hand.get()) h->setPosition(targetFix);
    invoke("_Goto", 0.1f);
}

void TutorialManager::_Goto() {
    if (action) action();
}

void TutorialManager::HandClick() {
    setHandSprite(h2);
    invoke("HandClickDone", 0.4f);
}

void TutorialManager::HandClickDone() {
    setHandSprite(h1);
    // Counted up before the action runs, so the cases in scriptedAction are one ahead of the
    // markers: the press at points[1] runs case 2, the press at points[12] runs case 13.
    ++animation_index;
    scriptedAction();
    if (animation_index != 14) invoke("Animation", 0.7f);
}

void TutorialManager::scriptedAction() {
    const auto pull = [this](const Ref<Bucket>& b) {
        if (Bucket* target = b.get()) Pull(*target);
    };
    const auto push = [this](const Ref<Bucket>& b) {
        if (Bucket* target = b.get()) Push(*target);
    };
    // From 2 to 13, an even index lifts a ball and the odd one after it drops that same ball,
    // handed over in the field ball. The order therefore matters: a push without its pull would
    // move the wrong ball or none.
    switch (animation_index) {
    case 2: pull(bucket_1); break;   // move 1: bucket_1 to bucket_2
    case 3: push(bucket_2); break;
    case 4: pull(bucket_3); break;   // move 2: bucket_3 to bucket_2
    case 5: push(bucket_2); break;
    case 6: pull(bucket_3); break;   // move 3: bucket_3 to bucket_2
    case 7: push(bucket_2); break;
    case 8: pull(bucket_1); break;   // move 4: bucket_1 to bucket_3
    case 9: push(bucket_3); break;
    case 10: pull(bucket_1); break;  // move 5: bucket_1 to bucket_3
    case 11: push(bucket_3); break;
    case 12: pull(bucket_1); break;  // move 6: bucket_1 to bucket_2
    case 13: push(bucket_2); break;
    case 14:
        if (SceneObject* h = hand.get()) h->setActive(false);
        break;
    default: break;
    }
}

void TutorialManager::Pull(Bucket& b) {
    bucket = &b;
    Ball* top = b.GetLastBall();
    // With no top ball the field becomes null, which makes the following Push return early; the
    // haptic below still plays.
    ball = top ? &top->object() : nullptr;
    SceneObject* moving = ball.get();
    if (moving && b.pick_point) {
        // The callbacks hold a Ref and test it on each call, so they do nothing once it no longer
        // yields the manager.
        const Ref<TutorialManager> self(this);
        engine()
            .tweens()
            .on(*moving, kMoveKey)
            .to(moving->position(), b.pick_point->position(), 0.1f, Easing::CubicIn)
            .progress([self](const Tween& t) {
                if (TutorialManager* tm = self.get()) tm->updateMoveAnimation(t);
            })
            .complete([self](const Tween& t) {
                if (TutorialManager* tm = self.get()) tm->completePickAnimation(t);
            })
            .start();
    }
    Haptics::Special_2(engine());
}

void TutorialManager::Push(Bucket& b) {
    bucket = &b;
    SceneObject* moving = ball.get();
    if (!moving || !b.pick_point || !b.curve_point) return;
    // The whole path, landing slot included, is fixed now.
    const Vec3 target = b.getPushTargetVector();
    const Vec3 curve = b.curve_point->position();
    const Vec3 hover = b.pick_point->position();
    const Ref<TutorialManager> self(this);
    const auto progress = [self](const Tween& t) {
        if (TutorialManager* tm = self.get()) tm->updateMoveAnimation(t);
    };
    // Three legs of 0.05, 0.1 and 0.03 s, each starting at the point where the one before ends;
    // differing points would show as a jump.
    engine()
        .tweens()
        .on(*moving, kMoveKey)
        .to(moving->position(), curve, 0.05f, Easing::CubicOut)
        .progress(progress)
        .then(curve, hover, 0.1f, Easing::QuadInOut)
        .progress(progress)
        .then(hover, target, 0.03f, Easing::QuadInOut)
        .progress(progress)
        .complete([self](const Tween& t) {
            if (TutorialManager* tm = self.get()) tm->completePushAnimation(t);
        })
        .start();
}

void TutorialManager::updateMoveAnimation(const Tween& t) {
    if (SceneObject* moving = ball.get()) moving->setPosition(t.value());
}

void TutorialManager::completePickAnimation(const Tween& t) {
    // The source bucket gives the ball up only after the rise, 0.1 s after Pull. The field still
    // names the source then, because the next Push comes 1.5 s after the Pull.
    if (Bucket* b = bucket.get()) {
        b->ClearLastBall();
        b->isDone = false;
    }
}

void TutorialManager::completePushAnimation(const Tween& t) {
    Bucket* b = bucket.get();
    SceneObject* moving = ball.get();
    Ball* landed = moving ? moving->getComponent<Ball>() : nullptr;
    // The ball joins the bucket only on landing, so the slot asked for in Push() was worked out
    // before this call added it.
    if (b && landed) b->Push(*landed, true);
    Haptics::Special_1(engine());
}

void TutorialManager::setHandSprite(const std::string& sprite) {
    SceneObject* h = hand.get();
    if (Image* image = h ? h->getComponent<Image>() : nullptr) image->sprite = sprite;
}

}  // namespace bs
