// The 3D scene drawn at a lower resolution than the screen, for a GPU that cannot fill every pixel
// in time: the scene (sky, meshes, glass, confetti) goes to an off-screen picture of the scaled
// size, which is stretched over the screen with linear filtering before the UI is drawn on top at
// the full resolution, so text and buttons stay sharp.
//
// Implements:
//  [x] an off-screen colour texture and depth buffer, remade when the size changes
//  [x] the picture stretched over the whole framebuffer, no blending
//  [ ] multisampling of the scaled picture (the scene's edges are smoothed by the stretch alone)
#pragma once

#include "backends/gl/gl_api.h"
#include "backends/gl/shader_program.h"
#include "platform/math.h"

namespace bs::gl {

class ScaledScene {
public:
    ScaledScene() = default;
    ScaledScene(const ScaledScene&) = delete;
    ScaledScene& operator=(const ScaledScene&) = delete;
    ~ScaledScene();

    bool init();
    // Binds the off-screen picture for a screen of `width` x `height` at `scale` and clears it to
    // `clear`. False (the screen stays bound) when the scale is 1 or the picture cannot be made.
    bool begin(int width, int height, float scale, const Color& clear);
    // Stretches the picture over the screen's framebuffer, which is bound again.
    void present(int width, int height);
    // The picture's size at the latest begin (0 x 0 when the scene was drawn at full resolution).
    int width() const { return active_ ? width_ : 0; }
    int height() const { return active_ ? height_ : 0; }
    // The off-screen picture's framebuffer, bound between begin() and present().
    GLuint framebuffer() const { return framebuffer_; }

private:
    bool resize(int width, int height);
    void release();

    ShaderProgram stretch_;
    GLuint framebuffer_ = 0, color_ = 0, depth_ = 0, vertexArray_ = 0;
    int width_ = 0, height_ = 0;
    bool active_ = false;
};

}  // namespace bs::gl
