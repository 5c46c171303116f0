// The water backdrop behind the board: a new palette colour at every level load, and a developer
// mode (the P key) that keeps blending between palette colours for the rest of the scene.
#pragma once

#include <vector>

#include "platform/component.h"
#include "platform/math.h"
#include "platform/ref.h"

namespace bs {

class WaterSurface;

class Background : public Component {
public:
    Background();

    std::vector<Color> colors;  // the palette, authored
    Ref<WaterSurface> lpr;      // the water surface of this object, found at start

    void onStart() override;
    void onUpdate() override;

    // A random palette colour.
    void ChangeColor();
    // Applies `_c` to the water's main colour and "_FresColor".
    void ChangeColor(const Color& _c);
    // The blend moves on: c1 takes c2, c2 a random palette colour.
    void ChangeColorLerp();

    Color blendStart() const { return c1; }
    Color blendEnd() const { return c2; }
    bool isActivated() const { return activated; }
    // The colour last applied, for dumps and tests.
    Color currentColor() const { return current_; }

    const char* kindName() const override { return "Background"; }
    // The colour cycle started by the debug key moves the backdrop every frame.
    bool animating() const override { return activated; }

private:
    Color randomColor();

    Color c1{0, 0, 0, 0}, c2{0, 0, 0, 0};
    bool activated = false;
    Color current_{0, 0, 0, 0};
    bool applied_ = false;
};

}  // namespace bs
