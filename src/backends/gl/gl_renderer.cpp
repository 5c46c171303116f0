// The frame, in order: 3D scene, confetti, UI, overlay.
#include "backends/gl/gl_renderer.h"

#include <algorithm>

#include "backends/gl/framebuffer_pixels.h"
#include "backends/gl/gl_api.h"
#include "backends/gl/mesh_cache.h"
#include "backends/gl/particle_pass.h"
#include "backends/gl/scaled_scene.h"
#include "backends/gl/scene_pass.h"
#include "backends/gl/static_layer.h"
#include "backends/gl/ui_pass.h"
#include "platform/log.h"

namespace bs::gl {

GlRenderer::GlRenderer()
    : meshes_(std::make_unique<MeshCache>()),
      scene_(std::make_unique<ScenePass>()),
      particles_(std::make_unique<ParticlePass>()),
      ui_(std::make_unique<UiPass>()),
      scaledScene_(std::make_unique<ScaledScene>()),
      staticLayer_(std::make_unique<StaticLayer>()) {}

// Defaulted here, where the pass headers are included: unique_ptr needs the complete types to
// delete them.
GlRenderer::~GlRenderer() = default;

bool GlRenderer::init() {
    // glGetString returns null when no context is current, so this check comes before the passes
    // make their first GL calls.
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    if (!version) {
        log().error("renderer: no current OpenGL ES context");
        return false;
    }
    // Stops at the first pass that fails; ready_ then stays false and draw() does no more than
    // clear.
    ready_ = scene_->init() && particles_->init() && ui_->init();
    // Without the scaled scene's program the scene is simply drawn at the full resolution.
    if (ready_) scaledScene_->init();
    // Without the layer's program every frame is drawn in full.
    if (ready_) staticLayer_->init();
    // No multisampling: the kept picture's edges are smoothed instead.
    if (ready_) staticLayer_->setSmoothing(staticLayer_->samples() == 0);
    if (ready_) log().info(std::string("renderer: ready on ") + version);
    return ready_;
}

void GlRenderer::draw(const DrawList& list) {
    // A negative size counts as 0. The size is kept because readPixels() later reads back this
    // same area.
    width_ = std::max(list.width, 0);
    height_ = std::max(list.height, 0);
    // A fade at its darkest hides everything: the launch's first frame needs no scene program.
    if (ready_ && width_ > 0 && height_ > 0 && ui_->overlayCovers(list)) {
        glViewport(0, 0, width_, height_);
        ui_->drawCoveringOverlay(list);
        return;
    }
    if (ready_) renderPicturesShownIn(list);
    // Comes before the ready check, so a renderer whose passes failed still shows the camera's
    // colour. It also sets the viewport again after the pictures.
    clearToCamera(list, width_, height_);
    if (!ready_ || width_ == 0 || height_ == 0) return;
    const bool scaled = scaledScene_->begin(width_, height_, sceneScale_, list.camera.clear);
    const int sceneWidth = scaled ? scaledScene_->width() : width_;
    const int sceneHeight = scaled ? scaledScene_->height() : height_;
    // When the layer declines the frame, the scene pass draws it in full. Framebuffer 0 is the
    // window's own, used when begin() set up no scaled target.
    if (!staticLayer_->draw(list, sceneWidth, sceneHeight, scaled ? scaledScene_->framebuffer() : 0, *scene_, *meshes_))
        scene_->draw(list, *meshes_);
    // Confetti goes in before present(), so it is scaled up with the scene; the UI follows at full
    // resolution and stays sharp.
    particles_->draw(list);
    if (scaled) scaledScene_->present(width_, height_);
    ui_->draw(list);
    meshes_->endFrame();
}

void GlRenderer::clearToCamera(const DrawList& list, int width, int height) {
    glViewport(0, 0, width, height);
    const Color& c = list.camera.clear;
    glClearColor(c.r, c.g, c.b, 1);
    glClearDepthf(1);
    // glClear obeys the depth mask: left off by an earlier pass, it would keep the last frame's
    // depths.
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// Blocks until the GPU has carried out all commands issued so far, which is what lets frame timing
// measure the drawing itself.
void GlRenderer::finish() const { glFinish(); }

// A scaled width of 0 means no scaled target, so the scene's size is that of the last draw().
int GlRenderer::sceneWidth() const { return scaledScene_->width() ? scaledScene_->width() : width_; }
int GlRenderer::sceneHeight() const { return scaledScene_->height() ? scaledScene_->height() : height_; }

// Call it after draw() and before the buffers are swapped, as a swap may leave the back buffer
// undefined.
std::vector<uint8_t> GlRenderer::readPixels(int& width, int& height) const {
    width = width_;
    height = height_;
    return readFramebuffer(width_, height_);
}

// Before a successful init() the picture is dropped without a word, so callers set it again
// afterwards.
void GlRenderer::setTexture(const std::string& name, int width, int height, const std::vector<uint8_t>& rgba) {
    if (ready_) ui_->setTexture(name, width, height, rgba);
}

void GlRenderer::setStaticLayer(bool on) { staticLayer_->setEnabled(on); }
void GlRenderer::setEdgeSmoothing(bool on) { staticLayer_->setSmoothing(on); }
void GlRenderer::setStaticLayerBandRows(int rows) { staticLayer_->setBandRows(rows); }
uint64_t GlRenderer::staticLayersDrawn() const { return staticLayer_->layersDrawn(); }
uint64_t GlRenderer::framesComposed() const { return staticLayer_->framesComposed(); }

size_t GlRenderer::cachedMeshes() const { return meshes_->size(); }
uint64_t GlRenderer::meshUploads() const { return meshes_->uploads(); }

}  // namespace bs::gl
