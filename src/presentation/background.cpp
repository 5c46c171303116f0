#include "presentation/background.h"

#include <cmath>

#include "platform/engine.h"
#include "platform/scene_object.h"
#include "platform/water_surface.h"

namespace bs {

namespace {
constexpr float kLerpPeriod = 20;  // seconds between two steps of the colour cycle

// A triangle wave of the time: 0 to 1 and back every 2 seconds.
float pingPong(float t) {
    const float m = std::fmod(t, 2.0f);
    return m <= 1 ? m : 2 - m;
}
}  // namespace

Background::Background() {
    defineOperation("ChangeColor", [this] { ChangeColor(); });
    defineOperation("ChangeColorLerp", [this] { ChangeColorLerp(); });
}

void Background::onStart() {
    if (!lpr) lpr = object().getComponent<WaterSurface>();
    // Until the first colour is applied the water shows its authored one.
    if (const WaterSurface* water = lpr.get(); water && water->material() && !applied_)
        current_ = water->material()->mainColor();
}

void Background::onUpdate() {
    if (engine().input().keyDown("P") && !engine().input().textEntryOpen()) {
        activated = true;
        c1 = randomColor();
        // Each press adds one more repetition; none replaces another.
        invokeRepeating("ChangeColorLerp", kLerpPeriod, kLerpPeriod);
    }
    if (activated) ChangeColor(lerp(c1, c2, pingPong(engine().time())));
}

Color Background::randomColor() {
    // The palette is authored with at least one colour; an empty one leaves the water as it is.
    if (colors.empty()) return current_;
    return colors[size_t(engine().random().range(0, int32_t(colors.size())))];
}

void Background::ChangeColor() {
    if (colors.empty()) return;
    ChangeColor(randomColor());
}

void Background::ChangeColor(const Color& _c) {
    // The level load may ask before this component has started.
    if (!lpr) lpr = object().getComponent<WaterSurface>();
    current_ = _c;
    applied_ = true;
    if (WaterSurface* water = lpr.get()) {
        water->setColor(_c);
        water->setFresColor(_c);
    }
}

void Background::ChangeColorLerp() {
    c1 = c2;
    c2 = randomColor();
}

}  // namespace bs
