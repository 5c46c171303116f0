// Touch, mouse and keys on the page's canvas, through emscripten's HTML5 callbacks. A touch that
// starts (or a left click) is one press at that point in drawing-buffer pixels, its moves and its
// end follow as the pointer's moves and release; the events are kept from the browser, so a tap
// never scrolls, zooms or turns into a second, synthetic click. The page's back gesture, while a
// panel is open, comes as the Escape key (back_gesture.h).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "backends/web/back_gesture.h"
#include "backends/web/web_canvas.h"
#include "engine/host_event.h"

namespace bs::web {

// The page's events are the engine's host events: presses, moves, releases and keys.
using PageEvent = HostEvent;

class WebInput {
public:
    // Listens on the canvas (presses), the window (keys) and the page's history (the back gesture,
    // an Escape while `panelOpen` says a panel that Escape closes is open) from now on.
    void attach(const WebCanvas& canvas, std::function<bool()> panelOpen);
    // Everything since the last call.
    std::vector<PageEvent> take();

    // Called by the HTML5 callbacks.
    void pointer(PageEvent::Type type, double cssX, double cssY);
    void key(PageEvent::Type type, const std::string& name);

private:
    const WebCanvas* canvas_ = nullptr;
    std::vector<PageEvent> events_;
    BackGesture back_;
    std::function<bool()> panelOpen_;
};

// The key names the game's input uses for a KeyboardEvent.key: "A".."Z", "0".."9", "Escape",
// "Space", "Return", "Backspace"; other keys by the browser's name.
std::string keyName(const std::string& browserKey);

}  // namespace bs::web
