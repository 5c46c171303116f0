/*
 * Moves a slider in steps from a routine that waits 0.05 s between them. A request stores
 * targetpercent first and then starts Changer, which reads that field again on every pass instead
 * of taking the target as an argument.
 */
#include "progress/bar_sliders.h"

#include <cmath>

#include "platform/engine.h"
#include "platform/float_text.h"
#include "platform/log.h"
#include "platform/widgets.h"

namespace bs {

void writePercentCaption(const Ref<TextLabel>& caption, float f) {
    // Rounds down, not towards zero: -0.5 reads %-1.
    if (TextLabel* label = caption.get()) label->text = "%" + std::to_string(int64_t(std::floor(f)));
}

void BarHandle::SetPercent(int32_t p) {
    _break = true;
    log().info("Set Percent : " + std::to_string(p));
    const Slider* slider = _slider.get();
    // A slider at 20 asked for 80 stores 60 here, which makes each step 6.
    targetpercent = float(p) - (slider ? slider->value : 0.0f);
    startRoutine(Changer(_slider));
}

// The Ref is passed by value, so the routine keeps its own copy across the waits.
Routine BarHandle::Changer(Ref<Slider> slider) {
    log().info("Changer Slider :" + floatText(targetpercent));
    if (!slider) co_return;
    const float step = targetpercent / 10;
    log().info("timeSlice :" + floatText(step));
    while (slider && slider->value >= 0 && slider->value <= targetpercent) {
        slider->value += step;
        co_await WaitSeconds{0.05f};
        if (!slider || !(slider->value > 0)) co_return;
    }
}

void BarSlider::SetPercent(int32_t p) {
    targetpercent = float(p);
    startRoutine(Changer(_slider));
}

void BarSlider::onUpdate() {
    const Input& input = engine().input();
    if (input.keyUp("N")) {
        targetpercent = 80;
        startRoutine(Changer(_slider));
    }
    if (input.keyUp("B")) {
        targetpercent = 10;
        startRoutine(Changer(_slider));
    }
}

Routine BarSlider::Changer(Ref<Slider> slider) {
    if (!slider) co_return;
    const float step = offset / 10;
    while (slider && !(slider->value <= 0 || slider->value == targetpercent)) {
        slider->value += step;
        co_await WaitSeconds{0.05f};
    }
}

}  // namespace bs
