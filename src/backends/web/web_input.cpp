/*
 * Turns the browser's touch, mouse and key callbacks into one queue of host events. attach
 * registers the callbacks with this object as their user pointer; they call pointer and key, which
 * append to events_, and take hands the queue over and leaves it empty. Before handing over, take
 * lets the back gesture follow whether a panel is open and add to the same queue.
 */
#include "backends/web/web_input.h"

#include <cctype>

#include <emscripten/html5.h>

namespace bs::web {

namespace {

// A cancelled touch counts as a release, so a press does not stay down when the browser takes the
// touch away.
PageEvent::Type touchType(int eventType) {
    switch (eventType) {
        case EMSCRIPTEN_EVENT_TOUCHSTART: return PageEvent::Type::PointerDown;
        case EMSCRIPTEN_EVENT_TOUCHMOVE: return PageEvent::Type::PointerMove;
        default: return PageEvent::Type::PointerUp;  // end or cancel
    }
}

// Every touch event is kept from the browser: no scroll, no double-tap zoom, no emulated mouse click.
EM_BOOL onTouch(int eventType, const EmscriptenTouchEvent* e, void* user) {
    auto* input = static_cast<WebInput*>(user);
    // The list also holds fingers that did not change in this event; without the test a resting
    // finger would be released when another one lifts.
    for (int i = 0; i < e->numTouches; ++i)
        if (e->touches[i].isChanged)
            input->pointer(touchType(eventType), double(e->touches[i].targetX), double(e->touches[i].targetY));
    return EM_TRUE;
}

EM_BOOL onMouse(int eventType, const EmscriptenMouseEvent* e, void* user) {
    auto* input = static_cast<WebInput*>(user);
    if (eventType == EMSCRIPTEN_EVENT_MOUSEMOVE) {
        input->pointer(PageEvent::Type::PointerMove, double(e->targetX), double(e->targetY));
        return EM_FALSE;
    }
    if (e->button != 0) return EM_FALSE;
    input->pointer(eventType == EMSCRIPTEN_EVENT_MOUSEDOWN ? PageEvent::Type::PointerDown : PageEvent::Type::PointerUp,
                   double(e->targetX), double(e->targetY));
    return EM_TRUE;
}

EM_BOOL onKey(int type, const EmscriptenKeyboardEvent* e, void* user) {
    // Holding a key down gives one KeyDown, not a stream of them.
    if (e->repeat) return EM_FALSE;
    const std::string name = keyName(e->key);
    if (name.empty()) return EM_FALSE;
    static_cast<WebInput*>(user)->key(type == EMSCRIPTEN_EVENT_KEYDOWN ? PageEvent::Type::KeyDown : PageEvent::Type::KeyUp,
                                      name);
    return EM_FALSE;  // the browser keeps its own shortcuts
}

}  // namespace

// The callbacks keep the address of this object, and canvas_ that of the canvas, so both must stay
// in place for as long as events can arrive.
void WebInput::attach(const WebCanvas& canvas, std::function<bool()> panelOpen) {
    canvas_ = &canvas;
    panelOpen_ = std::move(panelOpen);
    back_.attach();
    const char* target = canvas.selector().c_str();
    emscripten_set_touchstart_callback(target, this, EM_TRUE, onTouch);
    emscripten_set_touchmove_callback(target, this, EM_TRUE, onTouch);
    emscripten_set_touchend_callback(target, this, EM_TRUE, onTouch);
    emscripten_set_touchcancel_callback(target, this, EM_TRUE, onTouch);
    emscripten_set_mousedown_callback(target, this, EM_TRUE, onMouse);
    emscripten_set_mouseup_callback(target, this, EM_TRUE, onMouse);
    emscripten_set_mousemove_callback(target, this, EM_TRUE, onMouse);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, onKey);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, onKey);
}

std::vector<PageEvent> WebInput::take() {
    // The game as the last step left it: a panel open or not.
    back_.follow(panelOpen_ && panelOpen_(), events_);
    std::vector<PageEvent> out;
    out.swap(events_);
    return out;
}

void WebInput::pointer(PageEvent::Type type, double cssX, double cssY) {
    const CanvasSize& s = canvas_->size();
    // Without a measured layout size the scaling below would divide by zero, so the event is
    // dropped.
    if (s.cssWidth <= 0 || s.cssHeight <= 0) return;
    PageEvent e{type};
    // Scaled by the buffer's actual size, so its rounding is included: x 90 on a canvas 360 CSS
    // pixels wide with a 720 pixel buffer gives 180.
    e.x = float(cssX * s.width / s.cssWidth);
    e.y = float(cssY * s.height / s.cssHeight);
    events_.push_back(e);
}

void WebInput::key(PageEvent::Type type, const std::string& name) {
    PageEvent e{type};
    e.key = name;
    events_.push_back(e);
}

std::string keyName(const std::string& browserKey) {
    // One byte means an ASCII key: "a" and "A" both give "A", while "é" takes two bytes in UTF-8
    // and passes through unchanged, as does a sign such as "-".
    if (browserKey.size() == 1) {
        const unsigned char c = static_cast<unsigned char>(browserKey[0]);
        if (std::isalpha(c)) return std::string(1, char(std::toupper(c)));
        if (std::isdigit(c)) return browserKey;
        if (c == ' ') return "Space";
    }
    if (browserKey == "Enter") return "Return";
    // The empty name tells onKey to drop the key.
    return browserKey == "Unidentified" ? "" : browserKey;
}

}  // namespace bs::web
