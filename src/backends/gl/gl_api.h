// The one place the renderer includes OpenGL: the ES 3.0 API, which WebGL 2 mirrors, so the same
// renderer builds for the desktop (libGLESv2) and the browser (emscripten).
#pragma once

#include <GLES3/gl3.h>
