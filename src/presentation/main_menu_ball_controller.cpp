/*
 * Runs a chain of four tweens: the start schedules the first by operation name, and each ball's
 * completion callback starts the next, the last one only logging. All four go through one shared
 * routine that takes the ball's update and completion methods as member pointers. At 0.1 s each,
 * the four take about 0.4 s once the first begins.
 */
#include "presentation/main_menu_ball_controller.h"

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/scene_object.h"

namespace bs {

namespace {
constexpr const char* kScaleKey = "ScaleBall";

// The ball is looked up at each step, so one that has gone is skipped.
void scaleTo(const Ref<SceneObject>& ball, const Tween& t) {
    if (SceneObject* o = ball.get()) o->setLocalScale(t.value());
}
}  // namespace

MainMenuBallController::MainMenuBallController() {
    // This name must match the one onStart invokes; the other three balls are chained by direct
    // calls.
    defineOperation("StartAnimation_ball_1", [this] { StartAnimation_ball_1(); });
    defineOperation("StartAnimation_ball_2", [this] { StartAnimation_ball_2(); });
    defineOperation("StartAnimation_ball_3", [this] { StartAnimation_ball_3(); });
    defineOperation("StartAnimation_ball_4", [this] { StartAnimation_ball_4(); });
}

// Nothing here shrinks a ball before its turn, so until then it has the size the scene gives it.
void MainMenuBallController::onStart() { invoke("StartAnimation_ball_1", 0.2f); }

void MainMenuBallController::grow(const Ref<SceneObject>& ball, Update update, Update complete) {
    SceneObject* o = ball.get();
    // Without its object a ball gets no tween, so its completion never runs and the balls after it
    // are not started: the chain needs all four.
    if (!o) return;
    // The callbacks hold a Ref and look the controller up on each call, so a tween that outlasts
    // it does nothing.
    const Ref<MainMenuBallController> self(this);
    engine()
        .tweens()
        .on(*o, kScaleKey)
        .to(start, end, 0.1f, Easing::CubicIn)
        .progress([self, update](const Tween& t) {
            if (MainMenuBallController* c = self.get()) (c->*update)(t);
        })
        .complete([self, complete](const Tween& t) {
            if (MainMenuBallController* c = self.get()) (c->*complete)(t);
        })
        .start();
}

void MainMenuBallController::StartAnimation_ball_1() {
    grow(ball_1, &MainMenuBallController::ball_1_update, &MainMenuBallController::ball_1_complete);
}
void MainMenuBallController::StartAnimation_ball_2() {
    grow(ball_2, &MainMenuBallController::ball_2_update, &MainMenuBallController::ball_2_complete);
}
void MainMenuBallController::StartAnimation_ball_3() {
    grow(ball_3, &MainMenuBallController::ball_3_update, &MainMenuBallController::ball_3_complete);
}
void MainMenuBallController::StartAnimation_ball_4() {
    grow(ball_4, &MainMenuBallController::ball_4_update, &MainMenuBallController::ball_4_complete);
}

void MainMenuBallController::ball_1_update(const Tween& t) { scaleTo(ball_1, t); }
void MainMenuBallController::ball_2_update(const Tween& t) { scaleTo(ball_2, t); }
void MainMenuBallController::ball_3_update(const Tween& t) { scaleTo(ball_3, t); }
void MainMenuBallController::ball_4_update(const Tween& t) { scaleTo(ball_4, t); }

void MainMenuBallController::ball_1_complete(const Tween& t) { StartAnimation_ball_2(); }
void MainMenuBallController::ball_2_complete(const Tween& t) { StartAnimation_ball_3(); }
void MainMenuBallController::ball_3_complete(const Tween& t) { StartAnimation_ball_4(); }
void MainMenuBallController::ball_4_complete(const Tween& t) { log().info("Animation done !"); }

}  // namespace bs
