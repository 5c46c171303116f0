// Reading back what was drawn, for screenshots and pixel tests.
#pragma once

#include <cstdint>
#include <vector>

namespace bs::gl {

// RGBA pixels of the bound framebuffer's lower-left `width` x `height`, rows from the top.
std::vector<uint8_t> readFramebuffer(int width, int height);

}  // namespace bs::gl
