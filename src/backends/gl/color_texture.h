// An empty RGBA8 texture to draw into, clamped at its edges: what the scaled scene and the board's
// kept picture render to.
#pragma once

#include "backends/gl/gl_api.h"

namespace bs::gl {

GLuint makeColorTexture(int width, int height, GLint filter);

}  // namespace bs::gl
