// Development spawner: each press of the primary action makes the next of a set of templates at
// this object's place, replacing the previous one unless told to keep it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/ref.h"

namespace bs {

class SceneObject;

class demoInstancer : public Component {
public:
    std::vector<std::string> templates;  // template names, authored
    int32_t CurrentIndex = 0;
    Ref<SceneObject> GO;
    bool DestroyPerRestart = true;

    void onStart() override;
    void onUpdate() override;

    const char* kindName() const override { return "demoInstancer"; }
};

}  // namespace bs
