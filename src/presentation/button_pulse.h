// A gentle pulse of a UI control's size, to draw the eye to an offer (the skip-level button).
// Disabled, it leaves the control at its own size.
#pragma once

#include "platform/component.h"

namespace bs {

class ButtonPulse : public Component {
public:
    float period = 1.2f;     // seconds for one swell and back
    float amplitude = 0.06f;  // share of the size it grows by at most

    void onEnable() override;
    void onUpdate() override;
    void onDisable() override;

    const char* kindName() const override { return "ButtonPulse"; }

private:
    float startedAt_ = 0;
};

}  // namespace bs
