// The reward bar of the completion screen: an image whose fill shows the reward-bar total, grown
// towards a target with a light pulse on every frame of the climb, then a callback.
#pragma once

#include <functional>

#include "platform/component.h"
#include "platform/ref.h"

namespace bs {

class Image;
class TextLabel;

class PercentAnimation : public Component {
public:
    PercentAnimation();

    Ref<TextLabel> percentText;  // declared for the screen; the bar never writes it
    Ref<Image> supriseBox;       // the bar itself, fill 0..1
    float pos_start = 0, pos_end = 0;
    float speed = 0.5f;  // fill gained per second
    float targetAmount = 0;
    bool startAnimation = false;

    void onStart() override;
    void onUpdate() override;

    void SetTargetAmount(float _targetAmount) { targetAmount = _targetAmount; }
    void StartAnimation(std::function<void()> _later);

    const char* kindName() const override { return "PercentAnimation"; }
    bool animating() const override { return startAnimation; }

private:
    std::function<void()> laterEvent;
};

}  // namespace bs
