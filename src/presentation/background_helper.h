// A marker on the backdrop that names an object for authored content; it has no behaviour.
#pragma once

#include "platform/component.h"
#include "platform/ref.h"

namespace bs {

class SceneObject;

class BackgroundHelper : public Component {
public:
    Ref<SceneObject> target;
    const char* kindName() const override { return "BackgroundHelper"; }
};

}  // namespace bs
