// The water backdrop behind the board; every level load asks it for a new colour.
#pragma once

#include <vector>

#include "platform/component.h"
#include "platform/math.h"

namespace bs {

class Background : public Component {
public:
    Background();

    std::vector<Color> colors;  // the palette, authored

    // A new random colour from the palette (the recolouring comes with the water surface).
    void ChangeColor();

    const char* kindName() const override { return "Background"; }
};

}  // namespace bs
