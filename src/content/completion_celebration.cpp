/*
 * Fills a row of round images with the colours of the board in play and makes them hop one after
 * another whenever the row is enabled. The builder makes twelve slots up front and leaves them
 * switched off; enabling the row colours, centres and switches on as many as the board has
 * colours, then starts one tween chain per ball. The chains move the balls through the same
 * placement method as the first layout. The builder also adds the object that caps completed
 * tubes.
 */
#include "content/completion_celebration.h"

#include <algorithm>
#include <string>

#include "app/game_manager.h"
#include "content/assets.h"
#include "content/ui_builders.h"
#include "platform/engine.h"
#include "platform/scene.h"
#include "platform/tween.h"
#include "platform/widgets.h"
#include "presentation/board_colours.h"
#include "presentation/completed_tube_caps.h"

namespace bs::content {

namespace {
constexpr int kSlots = 12;  // colour ids 1..12
constexpr const char* kHopKey = "CompletionBallHop";
}  // namespace

void CompletionBalls::onEnable() {
    const GameManager* g = gm.get();
    const LevelManager* board = g ? boardInPlay(*g) : nullptr;
    const std::vector<Color> colours = board ? ballColoursOf(*board) : std::vector<Color>{};
    // Without a controller or a board the colour list is empty, so this is 0 and the loop switches
    // all the slots off.
    shown_ = int32_t(std::min(colours.size(), balls.size()));
    for (size_t i = 0; i < balls.size(); ++i) {
        SceneObject* ball = balls[i].get();
        if (!ball) continue;
        const bool used = int32_t(i) < shown_;
        ball->setActive(used);
        if (!used) continue;
        if (Image* face = ball->getComponent<Image>()) face->color = colours[i];
        // Centres the used balls on x = 0: four balls 96 apart stand at -144, -48, 48 and 144.
        const float x = (float(i) - float(shown_ - 1) / 2) * spacing;
        place(*ball, x, 0);
        // A wave from left to right: each ball waits its turn, then hops a few times and rests.
        const Ref<CompletionBalls> self(this);
        const Ref<SceneObject> target(ball);
        const auto follow = [self, target, x](const Tween& t) {
            CompletionBalls* me = self.get();
            if (SceneObject* b = target.get(); me && b) me->place(*b, x, t.value().y);
        };
        TweenBuilder chain = engine().tweens().on(*ball, kHopKey + std::to_string(i));
        // The wait is a tween from rest to rest. The extra 0.001 keeps the first ball's duration
        // above zero; ball 3 waits 0.211 s.
        chain.to({}, {}, waveStep * float(i) + 0.001f).progress(follow);
        for (int h = 0; h < hops; ++h) {
            // Negative y is up. Easing out on the rise and in on the fall slows the ball at the
            // top, as gravity would.
            chain.then({}, {0, -hop, 0}, hopSeconds, Easing::CubicOut).progress(follow);
            chain.then({0, -hop, 0}, {}, hopSeconds, Easing::CubicIn).progress(follow);
        }
        chain.start();
    }
}

void CompletionBalls::place(SceneObject& ball, float x, float y) const {
    if (UiRect* r = ball.getComponent<UiRect>()) r->place({0.5f, 0.5f}, {x, y}, {size, size});
}

void buildCompletionCelebration(Scene& scene, SceneObject& screen, GameManager& gm) {
    SceneObject& row = placed(scene, "completionBalls", screen, {0.5f, 0.118f}, {0, 0}, {1000, 100});
    CompletionBalls& celebration = row.addComponent<CompletionBalls>();
    celebration.gm = &gm;
    for (int i = 0; i < kSlots; ++i) {
        SceneObject& ball = placed(scene, "completionBall_" + std::to_string(i), row, {0.5f, 0.5f}, {0, 0},
                                   {celebration.size, celebration.size});
        ball.addComponent<Image>().sprite = "circle";
        // A soft highlight up on the left, as the lit balls on the board have.
        Image& shine = placed(scene, "completionBallShine_" + std::to_string(i), ball, {0.32f, 0.3f}, {0, 0}, {22, 16})
                           .addComponent<Image>();
        shine.sprite = "circle";
        shine.color = {1, 1, 1, 0.6f};
        ball.setActive(false);
        celebration.balls.push_back(&ball);
    }

    SceneObject& caps = scene.createObject("completedTubeCaps");
    CompletedTubeCaps& tubeCaps = caps.addComponent<CompletedTubeCaps>();
    tubeCaps.gm = &gm;
    tubeCaps.mesh = ballThemeMeshName(0);
}

}  // namespace bs::content
