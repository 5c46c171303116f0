#include "presentation/test_theme_change.h"

#include "platform/engine.h"
#include "platform/gui.h"
#include "platform/widgets.h"

namespace bs {

TestThemeChange::TestThemeChange() { defineOperation("OnButtonClick", [this] { OnButtonClick(); }); }

void TestThemeChange::onGui(Gui& gui) {
    // Laid out in screen pixels, as the overlay is specified; the GUI takes reference units.
    const float scale = uiScale(engine().screenWidth(), engine().screenHeight());
    if (scale <= 0) return;
    const float w = float(engine().screenWidth()), h = float(engine().screenHeight());
    const auto reference = [scale](float x, float y, float rw, float rh) {
        return Rect{x / scale, y / scale, rw / scale, rh / scale};
    };
    const float width = w / 2 - 100, height = 300, top = h - 300;
    if (gui.button(reference(10, top, width, height), "ball 1")) BallChange(1);
    if (gui.button(reference(w / 2, top, width, height), "ball 2")) BallChange(0);
}

void TestThemeChange::BallChange(int ball) { raise(); }

void TestThemeChange::OnButtonClick() { raise(); }

void TestThemeChange::raise() {
    const auto subscribers = themeChanged;  // a subscriber may change the list
    for (const auto& fn : subscribers)
        if (fn) fn();
}

}  // namespace bs
