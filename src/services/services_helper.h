// The game's link to the remote configuration and analytics services. This build records the
// level events; bringing the services up and fetching the remote settings come later.
#pragma once

#include <cstdint>

#include "platform/component.h"

namespace bs {

class ServicesHelper : public Component {
public:
    ServicesHelper();

    // First step of every start of the game scene.
    void Activate();
    // The level-up event and "level_finish_<l>" with the seconds the level took.
    void LogLevelUp(int32_t l, float kacsn);

    const char* kindName() const override { return "ServicesHelper"; }
};

}  // namespace bs
