// The theme buttons' pictures: each ball and bucket theme mesh rendered into a texture, the first
// time a frame shows it (the themes screen), so the launch does not wait for them.
#pragma once

#include "backends/gl/gl_renderer.h"

namespace bs::windowed {

// Needs a ready renderer; the theme meshes are made here if they are not yet. Registers the
// pictures with the renderer, which draws each when it is first shown.
void renderThemePictures(gl::GlRenderer& renderer);

}  // namespace bs::windowed
