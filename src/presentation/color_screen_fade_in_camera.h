// The fade-in at launch: a solid colour over the whole screen, fully opaque for a moment, then
// fading away. One 1 x 1 texture stretched over the screen, rewritten in place at each fade step.
#pragma once

#include <memory>

#include "platform/component.h"
#include "platform/math.h"
#include "platform/texture.h"

namespace bs {

class ColorScreenFadeInCamera : public Component {
public:
    float fadeTime = 1;
    float blackScreenDuration = 0;
    Color fadeColor{0, 0, 0, 1};  // its alpha is not used

    void onStart() override;
    void onUpdate() override;
    void onGui(Gui& gui) override;

    float alpha() const { return _alpha; }
    float passedBlackScreenTime() const { return _passedBlackScreenTime; }
    const Texture* texture() const { return _texture.get(); }
    // "opaque", "fading" or "finished".
    const char* phase() const;

    const char* kindName() const override { return "ColorScreenFadeInCamera"; }

private:
    void writePixel();

    float _alpha = 1;
    std::unique_ptr<Texture> _texture;
    float _passedBlackScreenTime = 0;
    bool _shownThisFrame = false;  // the overlay was up as this frame's step began
};

}  // namespace bs
