// The ad callbacks the controller forwards: each may run on the network's thread, at any later
// time, and re-raises one of the controller's events on the game thread, if the engine and the
// controller are still there.
#pragma once

#include <functional>

#include "app/game_manager.h"
#include "platform/game_thread.h"

namespace bs {

inline std::function<void()> forwardTo(const GameThread& gameThread, Ref<GameManager> gm, Event GameManager::*event) {
    return [gameThread, gm, event] {
        gameThread.post([gm, event] {
            if (GameManager* g = gm.get()) (g->*event).raise();
        });
    };
}

}  // namespace bs
