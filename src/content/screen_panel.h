// A panel that buttons open and close by name ("Open", "Close").
#pragma once

#include "platform/component.h"
#include "platform/scene_object.h"

namespace bs::content {

class ScreenPanel : public Component {
public:
    ScreenPanel() {
        defineOperation("Open", [this] { object().setActive(true); });
        defineOperation("Close", [this] { object().setActive(false); });
    }
    const char* kindName() const override { return "ScreenPanel"; }
};

}  // namespace bs::content
