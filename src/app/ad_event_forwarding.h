// The ad callbacks the controller forwards: each runs on the network's thread and re-raises one of
// the controller's events on the game thread, if the controller is still there.
#pragma once

#include <functional>

#include "app/game_manager.h"
#include "platform/engine.h"

namespace bs {

inline std::function<void()> forwardTo(Engine& engine, Ref<GameManager> gm, Event GameManager::*event) {
    return [&engine, gm, event] {
        engine.post([gm, event] {
            if (GameManager* g = gm.get()) (g->*event).raise();
        });
    };
}

}  // namespace bs
