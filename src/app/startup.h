// Runs the first-run routine when the scene is made, before any component starts.
#pragma once

#include "platform/component.h"

namespace bs {

class Startup : public Component {
public:
    void onCreate() override;
    const char* kindName() const override { return "Startup"; }
};

}  // namespace bs
