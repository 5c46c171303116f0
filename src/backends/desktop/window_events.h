// What the desktop window reports each frame, in terms that know nothing of SDL: the engine's host
// events (pointer presses and moves in drawable pixels, key names as the platform's Input expects
// them, resizes, the window shown again after being covered, whose picture must be drawn anew, and the
// request to quit), delivered as every host delivers them.
#pragma once

#include "engine/host_event.h"

namespace bs::desktop {

using WindowEvent = HostEvent;

}  // namespace bs::desktop
