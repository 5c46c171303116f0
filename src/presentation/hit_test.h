// Development probe: logs the pointer's events on its object's collider and whether a camera ray
// through the pointer hits anything. Takes no part in play.
#pragma once

#include "platform/component.h"
#include "platform/ref.h"

namespace bs {

class SceneObject;

class HitTest : public Component {
public:
    bool dragging = false;       // only ever cleared
    Ref<SceneObject> active_ball;  // never set

    void onUpdate() override;

    void OnPointerEnter();
    void OnPointerExit();
    void OnPointerDown();
    void OnPointerUp();

    const char* kindName() const override { return "HitTest"; }
    bool animating() const override { return dragging; }

private:
    bool pointerOnMe() const;
    void rayCheck();

    bool over_ = false;
    bool pressedHere_ = false;
};

}  // namespace bs
