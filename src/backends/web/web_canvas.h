// The page's canvas and its WebGL 2 context: the drawing buffer kept at the canvas's on-screen size
// times the device pixel ratio, at most 2 (a phone's 3x screen drawn at 2x looks the same and costs
// less than half the pixels; the page's address with "?resolution=device" draws every pixel), and
// the screen's safe-area insets (env(safe-area-inset-*)) in drawing-buffer pixels.
#pragma once

#include <string>

namespace bs::web {

struct CanvasSize {
    int width = 0, height = 0;      // drawing-buffer pixels
    double cssWidth = 0, cssHeight = 0;  // layout size in CSS pixels
    float insetLeft = 0, insetTop = 0, insetRight = 0, insetBottom = 0;  // drawing-buffer pixels
};

// The drawing buffer's pixels per CSS pixel for a device pixel ratio: min(ratio, 2), or the ratio
// itself when the page asks for every device pixel.
double drawingRatio(double devicePixelRatio, bool everyDevicePixel);

class WebCanvas {
public:
    // Creates the WebGL 2 context on `selector` ("#canvas") and makes it current. False when the
    // browser offers no WebGL 2.
    bool open(const std::string& selector);
    // Matches the drawing buffer to the layout size and pixel ratio, and reads the insets; true when
    // the size or the insets changed.
    bool syncSize();
    const CanvasSize& size() const { return size_; }
    const std::string& selector() const { return selector_; }

private:
    std::string selector_;
    CanvasSize size_;
    int context_ = 0;
};

}  // namespace bs::web
