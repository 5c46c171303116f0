#include "backends/web/web_canvas.h"

#include <algorithm>
#include <cmath>

#include <emscripten/html5.h>

#include "platform/log.h"

namespace bs::web {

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
    const double ratio = emscripten_get_device_pixel_ratio();
    const int width = std::max(1, int(std::lround(cssWidth * ratio)));
    const int height = std::max(1, int(std::lround(cssHeight * ratio)));
    size_.cssWidth = cssWidth;
    size_.cssHeight = cssHeight;
    if (width == size_.width && height == size_.height) return false;
    emscripten_set_canvas_element_size(selector_.c_str(), width, height);
    size_.width = width;
    size_.height = height;
    return true;
}

}  // namespace bs::web
