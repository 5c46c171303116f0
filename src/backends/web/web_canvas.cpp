/*
 * Creates the WebGL 2 context on the page's canvas and keeps its drawing buffer matched to the
 * layout size. open stores the selector, makes the context current and measures once; later
 * syncSize calls measure again and report changes. The results stay in size_, which WebInput uses
 * to turn CSS positions into buffer pixels.
 */
#include "backends/web/web_canvas.h"

#include <algorithm>
#include <cmath>

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include "platform/log.h"

namespace {

// The page's safe-area probe (#safe-area in index.html) has env(safe-area-inset-*) as its padding.
EM_JS(double, bsSafeAreaInset, (int side), {
    var probe = document.getElementById("safe-area");
    if (!probe) return 0;
    var style = getComputedStyle(probe);
    return parseFloat([style.paddingLeft, style.paddingTop, style.paddingRight, style.paddingBottom][side]) || 0;
});

EM_JS(int, bsWantsEveryDevicePixel, (), {
    return new URLSearchParams(location.search).get("resolution") === "device" ? 1 : 0;
});

}  // namespace

namespace bs::web {

double drawingRatio(double devicePixelRatio, bool everyDevicePixel) {
    // The negated test also sends NaN to 1, along with zero and negative ratios. Otherwise 3 gives
    // 2, 1.5 stays 1.5, and 3 with everyDevicePixel stays 3.
    if (!(devicePixelRatio > 0)) return 1;
    return everyDevicePixel ? devicePixelRatio : std::min(devicePixelRatio, 2.0);
}

bool WebCanvas::open(const std::string& selector) {
    selector_ = selector;
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    attributes.alpha = false;  // the game paints every pixel; an opaque canvas composites faster
    attributes.depth = true;
    attributes.antialias = true;
    attributes.premultipliedAlpha = false;
    attributes.preserveDrawingBuffer = false;
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context(selector_.c_str(), &attributes);
    if (context <= 0) {
        log().error("WebGL 2 is not available (context creation returned " + std::to_string(int(context)) + ")");
        return false;
    }
    context_ = int(context);
    emscripten_webgl_make_context_current(context);
    syncSize();
    return true;
}

bool WebCanvas::syncSize() {
    double cssWidth = 0, cssHeight = 0;
    emscripten_get_element_css_size(selector_.c_str(), &cssWidth, &cssHeight);
    // Static, so the page's address is asked on the first call and the answer holds from then on.
    static const bool everyDevicePixel = bsWantsEveryDevicePixel() != 0;
    const double ratio = drawingRatio(emscripten_get_device_pixel_ratio(), everyDevicePixel);
    // Rounded and at least 1: a layout of 360.4 by 0 CSS pixels at ratio 2 gives a buffer of 721
    // by 1.
    const int width = std::max(1, int(std::lround(cssWidth * ratio)));
    const int height = std::max(1, int(std::lround(cssHeight * ratio)));
    // Stored before the early return below, since a layout change too small to alter the rounded
    // buffer size still affects pointer positions.
    size_.cssWidth = cssWidth;
    size_.cssHeight = cssHeight;
    const float left = float(bsSafeAreaInset(0) * ratio), top = float(bsSafeAreaInset(1) * ratio),
                right = float(bsSafeAreaInset(2) * ratio), bottom = float(bsSafeAreaInset(3) * ratio);
    const bool insetsChanged = left != size_.insetLeft || top != size_.insetTop || right != size_.insetRight ||
                               bottom != size_.insetBottom;
    size_.insetLeft = left;
    size_.insetTop = top;
    size_.insetRight = right;
    size_.insetBottom = bottom;
    // Setting a canvas's size clears it even when the size is the same, so it is set only on a
    // real change.
    if (width == size_.width && height == size_.height) return insetsChanged;
    emscripten_set_canvas_element_size(selector_.c_str(), width, height);
    size_.width = width;
    size_.height = height;
    return true;
}

}  // namespace bs::web
