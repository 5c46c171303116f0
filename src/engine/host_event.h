// What a host's window or page reports, in the engine's terms: presses, moves and releases of the
// pointer in drawable pixels (origin top left, as the UI and camera rays use), keys by the names the
// game's input uses, a new drawable size, the window shown again after being covered (its picture
// must be drawn anew) and the request to quit. Every host hands its events to
// the engine through deliver(), so a press means the same on every target.
#pragma once

#include <string>

namespace bs {

class EngineHost;

struct HostEvent {
    enum class Type { PointerDown, PointerUp, PointerMove, KeyDown, KeyUp, Resized, Exposed, Quit };
    Type type = Type::PointerMove;
    float x = 0, y = 0;  // the pointer's position; for Resized the new drawable size
    std::string key;     // "A".."Z", "0".."9", "Escape", "Space", "Return", "Backspace", or the host's name
};

// Hands one event to the engine. Quit is the host's to act on: the engine takes nothing from it.
void deliver(EngineHost& engine, const HostEvent& event);

}  // namespace bs
