// What the desktop window reports each frame, in terms that know nothing of SDL: pointer presses
// and moves in drawable pixels (origin top left, as the UI and camera rays use), key names as the
// platform's Input expects them, resizes, the window shown again after being covered (its
// picture must be drawn anew) and the request to quit.
#pragma once

#include <string>

namespace bs::desktop {

struct WindowEvent {
    enum class Type { PointerDown, PointerUp, PointerMove, KeyDown, KeyUp, Resized, Exposed, Quit };
    Type type = Type::PointerMove;
    float x = 0, y = 0;  // pointer position in drawable pixels; for Resized the new drawable size
    std::string key;     // "A".."Z", "0".."9", "Escape", "Space", "Return", "Backspace", or SDL's name
};

}  // namespace bs::desktop
