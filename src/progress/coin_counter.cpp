/*
 * Derives the shown number from the time elapsed since countTo, so the frame rate does not change
 * a count's length.
 */
#include "progress/coin_counter.h"

#include <algorithm>
#include <string>

#include "platform/engine.h"
#include "platform/scene_object.h"
#include "platform/widgets.h"

namespace bs {

void CoinCounter::countTo(int32_t balance) {
    if (!object().activeInHierarchy()) {
        show(balance);
        return;
    }
    // A count under way restarts from the number on the label, so it never jumps back.
    from_ = shown_;
    target_ = balance;
    startedAt_ = engine().time();
}

void CoinCounter::show(int32_t balance) {
    from_ = target_ = balance;
    write(balance);
}

void CoinCounter::onUpdate() {
    if (shown_ == target_) return;
    const float t = std::clamp((engine().time() - startedAt_) / kCountSeconds, 0.0f, 1.0f);
    // Halfway from 10 to 50, t is 0.5 and 30 shows.
    write(t >= 1 ? target_ : int32_t(double(from_) + (double(target_) - double(from_)) * double(t)));
}

void CoinCounter::write(int32_t value) {
    shown_ = value;
    if (TextLabel* l = label.get()) l->text = std::to_string(value);
}

}  // namespace bs
