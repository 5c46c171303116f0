#include "content/random_unlock_refusal.h"

#include <cmath>
#include <string>

#include "content/ui_builders.h"
#include "platform/engine.h"
#include "platform/scene_object.h"
#include "platform/widgets.h"
#include "presentation/reduce_effects.h"
#include "progress/preference_keys.h"
#include "progress/theme_selection_ball_container.h"

namespace bs::content {

namespace {
constexpr float kShakePixels = 14;     // reference pixels to either side at the start
constexpr float kShakePeriod = 0.075f;  // seconds for one swing and back
}  // namespace

RandomUnlockRefusal::RandomUnlockRefusal() { defineOperation("RefuseWhenShort", [this] { RefuseWhenShort(); }); }

bool RandomUnlockRefusal::coinsShort() {
    const ThemeSelectionBallContainer* g = grid.get();
    if (g && g->unlockRunning()) return false;
    return engine().prefs().read(prefkeys::kUserCoin, 0) < ThemeSelectionBallContainer::kPrice;
}

void RandomUnlockRefusal::follow() {
    const bool now = coinsShort();
    if (styled_ && now == refused_) return;
    Image* image = face.get();
    if (!styled_ && image) normalColor_ = image->color;
    styled_ = true;
    refused_ = now;
    if (image) image->color = now ? kRefusedColor : normalColor_;
    if (TextLabel* text = caption.get()) {
        text->text = now ? "Need " + std::to_string(ThemeSelectionBallContainer::kPrice) + " coins" : "Random";
        text->color = inkOn(now ? kRefusedColor : normalColor_);
        // The message takes the whole button; the caption shares it with the price.
        if (UiRect* r = text->object().getComponent<UiRect>())
            r->place({0.5f, 0.5f}, {now ? 0.0f : -110.0f, 0}, {now ? 600.0f : 320.0f, 100});
    }
    for (const Ref<SceneObject>& part : priceParts)
        if (SceneObject* p = part.get()) p->setActive(!now);
}

void RandomUnlockRefusal::RefuseWhenShort() {
    if (!coinsShort()) return;
    follow();
    shakeAge_ = 0;
}

void RandomUnlockRefusal::onUpdate() {
    follow();
    if (shaking()) shake();
}

void RandomUnlockRefusal::shake() {
    UiRect* rect = object().getComponent<UiRect>();
    if (!rect) return;
    if (!placed_) {
        baseMin_ = rect->offsetMin;
        baseMax_ = rect->offsetMax;
        placed_ = true;
    }
    shakeAge_ += engine().deltaTime();
    float dx = 0;
    if (shakeAge_ >= kShakeSeconds) shakeAge_ = -1;
    else if (!reduceEffects(engine()))
        dx = kShakePixels * (1 - shakeAge_ / kShakeSeconds) * std::sin(6.2831853f * shakeAge_ / kShakePeriod);
    rect->offsetMin = {baseMin_.x + dx, baseMin_.y};
    rect->offsetMax = {baseMax_.x + dx, baseMax_.y};
}

}  // namespace bs::content
