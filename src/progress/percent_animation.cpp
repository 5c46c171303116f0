#include "progress/percent_animation.h"

#include <algorithm>

#include "platform/engine.h"
#include "platform/widgets.h"
#include "presentation/haptics.h"
#include "progress/preference_keys.h"

namespace bs {

PercentAnimation::PercentAnimation() = default;

void PercentAnimation::onStart() {
    // The bar starts from the total saved before this level; the animation only ever grows it.
    if (Image* bar = supriseBox.get())
        bar->fillAmount = float(engine().prefs().read(prefkeys::kRewardedPercentTotal, 0)) / 100.0f;
}

void PercentAnimation::StartAnimation(std::function<void()> _later) {
    laterEvent = std::move(_later);
    startAnimation = true;
}

void PercentAnimation::onUpdate() {
    if (!startAnimation) return;
    Image* bar = supriseBox.get();
    const float current = bar ? bar->fillAmount : targetAmount;
    if (current < targetAmount) {
        bar->fillAmount = std::min(1.0f, current + speed * engine().deltaTime());
        Haptics::Light(engine());
        return;
    }
    startAnimation = false;
    // Taken out first: the callback may start the bar again with a new one. An empty callback
    // simply ends the animation.
    const std::function<void()> later = std::move(laterEvent);
    laterEvent = nullptr;
    if (later) later();
}

}  // namespace bs
