// A highlight that sweeps across a UI sprite (the reward box) again and again.
#pragma once

#include "platform/component.h"
#include "platform/material.h"

namespace bs {

class UIImageShine : public Component {
public:
    MaterialPtr spriteMaterial;  // its float "_ShineLocation" is driven
    float speed = 1;
    bool status = true;

    void onUpdate() override;
    float value() const { return val; }

    const char* kindName() const override { return "UIImageShine"; }

private:
    float val = 0.6f;
};

}  // namespace bs
