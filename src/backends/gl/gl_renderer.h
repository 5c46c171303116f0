// The renderer shared by the desktop and browser builds: draws one DrawList per frame with
// OpenGL ES 3.0 / WebGL 2 and never looks at the scene.
//
// Implements:
//  [x] init() on the current context: programs, font atlas, buffers; false + a log line on failure
//  [x] draw(): viewport, clear, sky, opaque meshes, glass back to front, confetti, UI, overlay
//  [x] meshes uploaded once per (mesh, revision) and cached between frames
//  [x] readPixels() of the last frame for screenshots and pixel tests
//  [x] named textures for the full-screen overlay
//  [x] pictures rendered once off screen into named textures that UI quads show as sprites
//  [x] the 3D scene at a lower resolution than the UI when asked (scaled_scene.h)
//  [x] the board's resting picture kept between frames and composed with what moves
//      (static_layer.h), its edges smoothed where the frame is not multisampled, drawn in bands
//  [ ] shadows cast by lights (only the glass meshes' soft contact shadow)
//  [ ] its GL objects made again on a new context (the host keeps one context for its life)
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/draw_list.h"

namespace bs::gl {

class MeshCache;
class ScenePass;
class ParticlePass;
class UiPass;
class ScaledScene;
class StaticLayer;

class GlRenderer {
public:
    GlRenderer();
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // Needs a current GLES 3 / WebGL 2 context. False when a program fails to build; draw() then
    // does nothing but clear.
    bool init();
    bool ready() const { return ready_; }

    void draw(const DrawList& list);
    // The 3D scene's pixels per screen pixel along each side, from the next draw on (1: full);
    // the UI is always drawn at the full resolution.
    void setSceneScale(float scale) { sceneScale_ = scale; }
    // Frames composed from the kept picture of the resting board (on by default); off, every
    // frame is drawn in full, the same picture.
    void setStaticLayer(bool on);
    // Smooths the edges of the kept picture: on from init() where the frame is not multisampled.
    void setEdgeSmoothing(bool on);
    // Rows of the kept picture drawn at a time (0: the renderer's choice); the picture is the same.
    void setStaticLayerBandRows(int rows);
    // Times the board's picture was drawn, and frames composed from it.
    uint64_t staticLayersDrawn() const;
    uint64_t framesComposed() const;
    // The size the scene was drawn at in the latest frame (the screen's when at full resolution).
    int sceneWidth() const;
    int sceneHeight() const;
    // Waits until GL has finished every frame asked for so far.
    void finish() const;

    // The framebuffer's pixels as RGBA, rows from the top; empty before the first draw.
    std::vector<uint8_t> readPixels(int& width, int& height) const;

    void setTexture(const std::string& name, int width, int height, const std::vector<uint8_t>& rgba);
    // Draws the list's 3D part off screen and registers the picture as texture `name`
    // (thumbnail_pass.cpp).
    void renderToTexture(const std::string& name, int width, int height, const DrawList& list);
    // The same, left until a frame first shows texture `name` as a UI quad's sprite: pictures that
    // only a screen opened later shows cost nothing at the launch.
    void renderToTextureWhenShown(const std::string& name, int width, int height, std::function<DrawList()> picture);

    // Meshes on the GPU now, and uploads so far (a mesh drawn every frame is uploaded once).
    size_t cachedMeshes() const;
    uint64_t meshUploads() const;

private:
    bool ready_ = false;
    int width_ = 0, height_ = 0;
    float sceneScale_ = 1;
    struct PendingPicture {
        int width, height;
        std::function<DrawList()> picture;
    };
    void renderPicturesShownIn(const DrawList& list);
    // The target's viewport, cleared to the camera's background and the far depth.
    static void clearToCamera(const DrawList& list, int width, int height);
    std::map<std::string, PendingPicture> pendingPictures_;
    std::unique_ptr<MeshCache> meshes_;
    std::unique_ptr<ScenePass> scene_;
    std::unique_ptr<ParticlePass> particles_;
    std::unique_ptr<UiPass> ui_;
    std::unique_ptr<ScaledScene> scaledScene_;
    std::unique_ptr<StaticLayer> staticLayer_;
};

}  // namespace bs::gl
