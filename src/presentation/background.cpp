#include "presentation/background.h"

namespace bs {

Background::Background() { defineOperation("ChangeColor", [this] { ChangeColor(); }); }

void Background::ChangeColor() {
    // Recolouring the water lands with the water surface component.
}

}  // namespace bs
