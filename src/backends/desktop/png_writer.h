// Saving RGBA pixels (rows from the top) as a PNG file, for screenshots.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace bs::desktop {

// False, with one log line, when the pixels do not match the size or the file cannot be written.
bool writePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba);

}  // namespace bs::desktop
