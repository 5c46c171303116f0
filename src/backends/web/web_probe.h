// A read-only look at the running game for the browser tests: window.ballsortProbe() returns what
// is on the screen as JSON, named as in the simulator's dump (screens under `active`, labels under
// `texts`, the controller's flags under `GameManager`, the counter, par and hint under `play`),
// with the buttons a tap would reach and a tap point of every bucket, all in CSS pixels of the
// page. A test taps there like a player.
// Reading it changes nothing in the game.
#pragma once

#include <string>

namespace bs {
class EngineHost;
}

namespace bs::web {

class WebCanvas;

class WebProbe {
public:
    WebProbe(EngineHost& engine, const WebCanvas& canvas) : engine_(engine), canvas_(canvas) {}
    // Defines window.ballsortProbe for this probe; the probe must live as long as the page.
    void expose();
    // The JSON text; valid until the next call.
    const char* read();

private:
    EngineHost& engine_;
    const WebCanvas& canvas_;
    std::string text_;
};

}  // namespace bs::web
