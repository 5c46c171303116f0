// The theme buttons' pictures: each ball and bucket theme mesh rendered once into a texture.
#pragma once

#include "backends/gl/gl_renderer.h"

namespace bs::desktop {

// Needs a ready renderer; the theme meshes are made here if they are not yet.
void renderThemePictures(gl::GlRenderer& renderer);

}  // namespace bs::desktop
