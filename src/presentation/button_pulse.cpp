#include "presentation/button_pulse.h"

#include <cmath>

#include "platform/engine.h"
#include "platform/scene_object.h"
#include "presentation/reduce_effects.h"

namespace bs {

void ButtonPulse::onEnable() { startedAt_ = engine().time(); }

void ButtonPulse::onUpdate() {
    constexpr float kTwoPi = 6.28318530718f;
    // With effects reduced the offer stands still at its own size.
    if (reduceEffects(engine())) {
        object().setLocalScale({1, 1, 1});
        return;
    }
    // 0 at the start, so the control swells from its own size.
    const float phase = (engine().time() - startedAt_) / period;
    const float s = 1 + amplitude * 0.5f * (1 - std::cos(kTwoPi * phase));
    object().setLocalScale({s, s, 1});
}

void ButtonPulse::onDisable() { object().setLocalScale({1, 1, 1}); }

}  // namespace bs
