// Keeps a UI image over a point of the 3D world: the object's own position is read as a world
// point, and its rectangle is placed where the camera shows that point. The tutorial's hand uses
// it to press the tubes on screen.
#pragma once

#include "platform/component.h"
#include "platform/math.h"

namespace bs::content {

class WorldPinnedUi : public Component {
public:
    Vec2 size{200, 200};  // reference pixels
    // Where the world point falls inside the rectangle, as a fraction of its size from the top left
    // (the fingertip of the hand).
    Vec2 pivot{0.5f, 0.5f};

    void onStart() override { place(); }
    void onUpdate() override { place(); }
    void place();

    // Screen pixel the world point was shown at in the latest placement (-1, -1 when behind the camera).
    Vec2 screenPoint() const { return screen_; }

    const char* kindName() const override { return "WorldPinnedUi"; }

private:
    Vec2 screen_{-1, -1};
};

}  // namespace bs::content
