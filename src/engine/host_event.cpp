/*
 * Turns each host event into a call on the engine. A pointer press is queued there and reaches
 * buttons or colliders only when the next step delivers input, whereas a new size replaces the old
 * one at once.
 */
#include "engine/host_event.h"

#include "engine/engine_host.h"

namespace bs {

void deliver(EngineHost& engine, const HostEvent& e) {
    switch (e.type) {
        case HostEvent::Type::PointerDown: engine.pressPointer(e.x, e.y); break;
        case HostEvent::Type::PointerUp: engine.releasePointer(e.x, e.y); break;
        case HostEvent::Type::PointerMove: engine.movePointer(e.x, e.y); break;
        case HostEvent::Type::KeyDown: engine.pressKey(e.key); break;
        case HostEvent::Type::KeyUp: engine.releaseKey(e.key); break;
        case HostEvent::Type::Resized: engine.setScreenSize(int(e.x), int(e.y)); break;
        case HostEvent::Type::Exposed:  // the host draws anew; the game sees nothing
        case HostEvent::Type::Quit: break;
    }
}

}  // namespace bs
