// Development overlay: two buttons along the bottom of the screen that raise a theme-change
// notification. Nothing in the game listens to it.
#pragma once

#include <functional>
#include <vector>

#include "platform/component.h"

namespace bs {

class TestThemeChange : public Component {
public:
    TestThemeChange();

    // Subscribers of the notification; this scene's, not the whole process's.
    std::vector<std::function<void()>> themeChanged;

    void onGui(Gui& gui) override;
    void BallChange(int ball);
    void OnButtonClick();

    const char* kindName() const override { return "TestThemeChange"; }

private:
    void raise();
};

}  // namespace bs
