// The one translation unit that holds stb_image_write's implementation.
#include "backends/desktop/png_writer.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "platform/log.h"

namespace bs::desktop {

namespace {

void append(void* context, void* data, int size) {
    auto* bytes = static_cast<std::vector<uint8_t>*>(context);
    const auto* from = static_cast<const uint8_t*>(data);
    bytes->insert(bytes->end(), from, from + size);
}

// Writes `bytes` to `path`; the error of the first step that failed, or an empty string. A full
// disk shows only at the write or the close, so both are checked.
std::string writeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return std::strerror(errno);
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size() && std::fflush(file) == 0;
    const int writeErrno = errno;
    const bool closed = std::fclose(file) == 0;
    if (!written) return std::strerror(writeErrno);
    if (!closed) return std::strerror(errno);
    return {};
}

}  // namespace

bool writePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba) {
    if (width <= 0 || height <= 0 || rgba.size() != size_t(width) * size_t(height) * 4) {
        log().error("screenshot: " + std::to_string(width) + "x" + std::to_string(height) +
                    " does not match the pixels given, nothing written to " + path);
        return false;
    }
    std::vector<uint8_t> png;
    if (!stbi_write_png_to_func(append, &png, width, height, 4, rgba.data(), width * 4)) {
        log().error("screenshot: cannot encode the picture, nothing written to " + path);
        return false;
    }
    if (const std::string error = writeFile(path, png); !error.empty()) {
        // A cut-short picture is no picture: a file of ours that did not get all its bytes goes.
        std::error_code ec;
        if (std::filesystem::is_regular_file(path, ec)) std::filesystem::remove(path, ec);
        log().error("screenshot: cannot write " + path + " (" + error + ")");
        return false;
    }
    return true;
}

}  // namespace bs::desktop
