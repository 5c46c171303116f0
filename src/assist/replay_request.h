// Which finished level is being played again, if any. It lives with the engine's services, not in
// the preference store: a replay is never saved, survives the scene reload that starts it, and ends
// when the player continues to the current level (or the game is reset or closed).
#pragma once

#include <cstdint>
#include <memory>

#include "platform/engine.h"
#include "platform/services.h"

namespace bs {

struct ReplayRequest {
    int32_t level = -1;  // the level being replayed; -1: none, the game plays the level under "level"
};

inline ReplayRequest& replayRequestOf(Engine& engine) {
    return engine.services().findOrProvide<ReplayRequest>([] { return std::make_shared<ReplayRequest>(); });
}

// The level being replayed in this scene, or -1.
inline int32_t replayedLevel(Engine& engine) {
    const ReplayRequest* r = engine.services().find<ReplayRequest>();
    return r ? r->level : -1;
}

}  // namespace bs
