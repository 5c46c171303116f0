#include "presentation/color_screen_fade_in_camera.h"

#include <string>

#include "platform/engine.h"
#include "platform/gui.h"
#include "platform/scene_object.h"

namespace bs {

void ColorScreenFadeInCamera::onStart() {
    // One texture per fade object: two fades in a scene must not share pixels.
    _texture = std::make_unique<Texture>("fade_" + std::to_string(reinterpret_cast<uintptr_t>(this)), 1, 1);
    writePixel();
}

void ColorScreenFadeInCamera::writePixel() {
    if (_texture) _texture->setPixel(0, 0, {fadeColor.r, fadeColor.g, fadeColor.b, _alpha});
}

void ColorScreenFadeInCamera::onGui(Gui& gui) {
    if (_alpha <= 0 || !_texture) return;
    gui.drawTexture(*_texture);
    // Each drawing pass takes a whole frame step, as the overlay drawing runs it.
    const float dt = engine().deltaTime();
    if (_passedBlackScreenTime < blackScreenDuration) {
        _passedBlackScreenTime += dt;
        return;
    }
    _alpha -= dt / fadeTime;
    writePixel();
}

const char* ColorScreenFadeInCamera::phase() const {
    if (_alpha <= 0) return "finished";
    return _passedBlackScreenTime < blackScreenDuration ? "opaque" : "fading";
}

}  // namespace bs
