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

void ColorScreenFadeInCamera::onUpdate() {
    // Each frame's step moves the fade on, whether or not the frame is drawn; the frame still shows
    // the overlay when it was on the screen as the step began (its pixel already rewritten).
    _shownThisFrame = _alpha > 0 && _texture;
    if (!_shownThisFrame) return;
    const float dt = engine().deltaTime();
    if (_passedBlackScreenTime < blackScreenDuration) {
        _passedBlackScreenTime += dt;
        return;
    }
    _alpha -= dt / fadeTime;
    writePixel();
}

void ColorScreenFadeInCamera::onGui(Gui& gui) {
    if (_shownThisFrame && _texture) gui.drawTexture(*_texture);
}

const char* ColorScreenFadeInCamera::phase() const {
    if (_alpha <= 0) return "finished";
    return _passedBlackScreenTime < blackScreenDuration ? "opaque" : "fading";
}

}  // namespace bs
