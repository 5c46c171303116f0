// The page's canvas and its WebGL 2 context: the drawing buffer kept at the canvas's on-screen size
// times the device pixel ratio, so a phone's screen is drawn at its real resolution.
#pragma once

#include <string>

namespace bs::web {

struct CanvasSize {
    int width = 0, height = 0;      // drawing-buffer pixels
    double cssWidth = 0, cssHeight = 0;  // layout size in CSS pixels
};

class WebCanvas {
public:
    // Creates the WebGL 2 context on `selector` ("#canvas") and makes it current. False when the
    // browser offers no WebGL 2.
    bool open(const std::string& selector);
    // Matches the drawing buffer to the layout size and pixel ratio; true when the size changed.
    bool syncSize();
    const CanvasSize& size() const { return size_; }
    const std::string& selector() const { return selector_; }

private:
    std::string selector_;
    CanvasSize size_;
    int context_ = 0;
};

}  // namespace bs::web
