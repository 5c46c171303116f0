// The one translation unit that holds stb_image_write's implementation.
#include "backends/desktop/png_writer.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include "platform/log.h"

namespace bs::desktop {

bool writePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba) {
    if (width <= 0 || height <= 0 || rgba.size() != size_t(width) * size_t(height) * 4) {
        log().error("screenshot: " + std::to_string(width) + "x" + std::to_string(height) +
                    " does not match the pixels given, nothing written to " + path);
        return false;
    }
    if (!stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4)) {
        log().error("screenshot: cannot write " + path);
        return false;
    }
    return true;
}

}  // namespace bs::desktop
