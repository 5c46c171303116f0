// glReadPixels counts rows from the bottom; images count from the top, so rows are swapped.
#include "backends/gl/framebuffer_pixels.h"

#include <algorithm>

#include "backends/gl/gl_api.h"

namespace bs::gl {

std::vector<uint8_t> readFramebuffer(int width, int height) {
    if (width <= 0 || height <= 0) return {};
    std::vector<uint8_t> pixels(size_t(width) * size_t(height) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    const size_t row = size_t(width) * 4;
    for (int y = 0; y < height / 2; ++y)
        std::swap_ranges(pixels.begin() + long(size_t(y) * row), pixels.begin() + long(size_t(y + 1) * row),
                         pixels.begin() + long(size_t(height - 1 - y) * row));
    return pixels;
}

}  // namespace bs::gl
