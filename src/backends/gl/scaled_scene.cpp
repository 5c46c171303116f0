/*
 * Draws the scene into a smaller off-screen target and stretches the result over the screen. A
 * frame calls begin(), draws the scene if that returned true, then calls present(), which binds
 * the screen again. The target is kept between frames and remade only when the scaled size
 * changes. active_ links the two calls: it is set when begin() succeeds and tells present()
 * whether there is a picture to stretch.
 */
#include "backends/gl/scaled_scene.h"

#include <algorithm>
#include <cmath>

#include "backends/gl/color_texture.h"
#include "backends/gl/full_screen_vertex.h"
#include "platform/log.h"

namespace bs::gl {

namespace {

const char* const kStretchFragment = R"(#version 300 es
precision mediump float;
in vec2 v_uv;
uniform sampler2D u_scene;
out vec4 fragColor;
void main() { fragColor = vec4(texture(u_scene, v_uv).rgb, 1.0); }
)";

}  // namespace

ScaledScene::~ScaledScene() {
    release();
    if (vertexArray_) glDeleteVertexArrays(1, &vertexArray_);
}

bool ScaledScene::init() {
    // Holds no attributes: the stretch is drawn from vertex numbers alone, with this array bound.
    glGenVertexArrays(1, &vertexArray_);
    stretch_.buildWhenUsed("scaled scene", kFullScreenVertex, kStretchFragment);
    return true;
}

void ScaledScene::release() {
    if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
    if (color_) glDeleteTextures(1, &color_);
    if (depth_) glDeleteRenderbuffers(1, &depth_);
    framebuffer_ = color_ = depth_ = 0;
    // The size is cleared with the names, and resize() records a new one only once the framebuffer
    // is complete, so a failed attempt is tried again at the next begin().
    width_ = height_ = 0;
}

bool ScaledScene::resize(int width, int height) {
    if (framebuffer_ && width == width_ && height == height_) return true;
    release();
    color_ = makeColorTexture(width, height, GL_LINEAR);
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) {
        log().error("renderer: no off-screen target for the scaled scene");
        release();
        return false;
    }
    width_ = width;
    height_ = height;
    return true;
}

bool ScaledScene::begin(int width, int height, float scale, const Color& clear) {
    active_ = false;
    // Written as a negation so that a NaN scale is refused as well. Returning here keeps any
    // existing target for later use.
    if (!(scale < 1) || !stretch_.valid() || width <= 0 || height <= 0) return false;
    // 1280 x 720 at 0.75 gives 960 x 540; the lower bound of 1 keeps a tiny scale from asking for
    // an empty texture.
    const int w = std::max(1, int(std::lround(float(width) * scale)));
    const int h = std::max(1, int(std::lround(float(height) * scale)));
    if (!resize(w, h)) return false;
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glViewport(0, 0, w, h);
    glClearColor(clear.r, clear.g, clear.b, 1);
    glClearDepthf(1);
    // The clear skips the depth buffer while depth writes are off, whatever state the previous
    // pass left.
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    active_ = true;
    return true;
}

void ScaledScene::present(int width, int height) {
    // Done even when begin() returned false, so what follows finds the screen bound with its full
    // viewport either way.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    if (!active_) return;
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    stretch_.use();
    stretch_.set("u_scene", 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, color_);
    glBindVertexArray(vertexArray_);
    glDrawArrays(GL_TRIANGLES, 0, 6);
    glBindVertexArray(0);
}

}  // namespace bs::gl
