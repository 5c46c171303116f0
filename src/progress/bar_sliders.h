// Two percentage sliders with a caption. No game code drives them; screens call their operations.
#pragma once

#include <cstdint>

#include "platform/component.h"
#include "platform/ref.h"
#include "platform/routine.h"

namespace bs {

class Slider;
class TextLabel;

// Writes "%" and the whole part of a value into a caption: 42.9 reads %42.
void writePercentCaption(const Ref<TextLabel>& caption, float f);

class BarHandle : public Component {
public:
    Ref<TextLabel> t;
    Ref<Slider> _slider;

    void setValue(float f) { writePercentCaption(t, f); }
    // Steps the slider towards p in tenths of the distance it had when asked.
    void SetPercent(int32_t p);

    float target() const { return targetpercent; }
    const char* kindName() const override { return "BarHandle"; }

private:
    Routine Changer(Ref<Slider> slider);

    int32_t index = 0;
    float targetpercent = 0, last_targetpercent = 0, currentpercent = 0;
    bool _break = false;
};

class BarSlider : public Component {
public:
    Ref<Slider> _slider;
    Ref<TextLabel> t;

    void onUpdate() override;  // N released: towards 80; B released: towards 10
    void setValue(float f) { writePercentCaption(t, f); }
    void SetPercent(int32_t p);

    float target() const { return targetpercent; }
    const char* kindName() const override { return "BarSlider"; }

private:
    Routine Changer(Ref<Slider> slider);

    float targetpercent = 0;
    float offset = 0;  // base of the step: a tenth of it per step; nothing assigns it
    bool _break = false;
    bool increase = false, processing = false;
};

}  // namespace bs
