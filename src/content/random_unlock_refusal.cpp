/*
 * Compares the saved coin balance with the unlock price on every enable and update, and restyles
 * the button's face, caption and price parts only when the answer differs from the last one
 * applied.
 */
#include "content/random_unlock_refusal.h"

#include <string>

#include "content/ui_builders.h"
#include "platform/engine.h"
#include "platform/scene_object.h"
#include "platform/widgets.h"
#include "progress/preference_keys.h"
#include "progress/theme_selection_ball_container.h"

namespace bs::content {

bool RandomUnlockRefusal::coinsShort() {
    // A balance equal to the price is enough. The draw is checked first, so a low balance cannot
    // grey the button while one runs.
    const ThemeSelectionBallContainer* g = grid.get();
    if (g && g->unlockRunning()) return false;
    return engine().prefs().read(prefkeys::kUserCoin, 0) < ThemeSelectionBallContainer::kPrice;
}

void RandomUnlockRefusal::follow() {
    const bool now = coinsShort();
    if (styled_ && now == refused_) return;
    Image* image = face.get();
    // Taken once, before the first repaint; read later, it could be the grey itself and the normal
    // look would be lost.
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

}  // namespace bs::content
