// The browser's back gesture (a phone's back button or swipe, the back button of a desktop
// browser) closes the game's panel on top instead of leaving the page. While a panel the player
// can leave is open the page holds one history entry of its own; going back takes that entry and
// reaches the game as the Escape key (content/panel_escape.h). A panel closed by a tap gives its
// entry back at once, so the page's history is as it was whenever no panel is open.
#pragma once

#include <vector>

#include "engine/host_event.h"

namespace bs::web {

class BackGesture {
public:
    // Listens for the page's history moves from now on.
    void attach();
    // Once a frame, with whether a panel that Escape closes is open: adds the Escape presses of
    // the back gestures since the last call to `events`, for the next step.
    void follow(bool panelOpen, std::vector<HostEvent>& events);

private:
    bool entryHeld_ = false;  // the page's own history entry is on top
    int ownBacks_ = 0;        // history moves the page made itself, not the player
};

}  // namespace bs::web
