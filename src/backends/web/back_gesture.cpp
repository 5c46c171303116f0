/*
 * Counts the page's popstate events in JavaScript and settles them once a frame against the
 * history moves the game made itself. What is left over is the player's and becomes an Escape
 * press.
 */
#include "backends/web/back_gesture.h"

#include <emscripten/emscripten.h>

namespace bs::web {

namespace {

// clang-format off
EM_JS(void, backListen, (), {
    Module.ballsortBacks = 0;
    window.addEventListener('popstate', function () { Module.ballsortBacks += 1; });
});
EM_JS(int, backTake, (), {
    var n = Module.ballsortBacks || 0;
    Module.ballsortBacks = 0;
    return n;
});
EM_JS(void, backHold, (), { history.pushState({ ballsortPanel: true }, ""); });
EM_JS(void, backRelease, (), { history.back(); });
// clang-format on

}  // namespace

void BackGesture::attach() { backListen(); }

void BackGesture::follow(bool panelOpen, std::vector<HostEvent>& events) {
    int backs = backTake();
    // With 2 events counted and 1 own move outstanding, one is cancelled and one remains as the
    // player's.
    const int own = backs < ownBacks_ ? backs : ownBacks_;
    backs -= own;
    ownBacks_ -= own;
    if (backs > 0 && entryHeld_) {
        // The player went back: the panel on top closes, as Escape closes it.
        entryHeld_ = false;
        events.push_back({HostEvent::Type::KeyDown, 0, 0, "Escape"});
        events.push_back({HostEvent::Type::KeyUp, 0, 0, "Escape"});
        // Leaves before a new entry is pushed, since panelOpen still describes the panel this
        // Escape is meant to close.
        return;
    }
    if (panelOpen && !entryHeld_) {
        backHold();
        entryHeld_ = true;
    } else if (!panelOpen && entryHeld_) {
        backRelease();
        ++ownBacks_;
        entryHeld_ = false;
    }
}

}  // namespace bs::web
