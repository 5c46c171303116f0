#include "presentation/ui_image_shine.h"

#include <algorithm>

#include "platform/engine.h"

namespace bs {

void UIImageShine::onUpdate() {
    if (!status) return;
    const float factor = std::clamp(engine().deltaTime() * speed, 0.0f, 1.0f);
    val += (1.6f - val) * factor;
    if (spriteMaterial) spriteMaterial->setFloat("_ShineLocation", val);
    // The material keeps the value just written until the next frame.
    if (val >= 0.96f) val = 0.6f;
}

}  // namespace bs
