// Reading back what was drawn, for screenshots and pixel tests.
//
// Implements:
//  [x] RGBA readback of the bound framebuffer (multisampled default framebuffers resolve on read)
//  [x] rows reordered top first, as image files expect
#pragma once

#include <cstdint>
#include <vector>

namespace bs::gl {

// RGBA pixels of the bound framebuffer's lower-left `width` x `height`, rows from the top.
std::vector<uint8_t> readFramebuffer(int width, int height);

}  // namespace bs::gl
