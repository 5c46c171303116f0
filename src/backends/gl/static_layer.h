// The board's resting picture kept between frames. Floor, tubes and resting balls look the same for
// seconds at a time; a software rasteriser pays for every one of their pixels each frame. So the
// draws that stayed put are drawn once into a layer (premultiplied colour and coverage, the water
// left as an empty hole), and each frame is composed from it: the water band (sky behind it), the
// layer laid over, and, inside the screen rectangle of whatever moves, the whole scene drawn again
// so a ball among the glass is still seen through the near walls.
//
// Implements:
//  [x] draws matched by mesh, material (by its values too) and place; the layer drawn again when
//      one of its draws moves, goes or changes, or when the moving draws have come to rest
//  [x] no layer while the camera, the size or the light changes, or confetti flies (it is drawn
//      over the scene with the frame's depth), nor when what moves covers much of the screen
//  [x] multisampled as the frame is; the layer's edges smoothed once when it is drawn where the
//      frame is not (an edge-smoothing pass)
//  [x] drawn a band of rows at a time: a drawing needs a band's depth and colour, not a screen's
#pragma once

#include <cstdint>
#include <vector>

#include "backends/gl/gl_api.h"
#include "backends/gl/shader_program.h"
#include "platform/draw_list.h"

namespace bs::gl {

class MeshCache;
class ScenePass;

class StaticLayer {
public:
    StaticLayer() = default;
    StaticLayer(const StaticLayer&) = delete;
    StaticLayer& operator=(const StaticLayer&) = delete;
    ~StaticLayer();

    // Takes the samples of the framebuffer bound now (the frame's).
    bool init();
    int samples() const { return samples_; }
    void setEnabled(bool on);
    void setSmoothing(bool on);
    bool smoothing() const { return smoothing_; }
    // Rows of the layer drawn at a time (0: as many as make kBandPixels); the picture is the same.
    void setBandRows(int rows) { bandRows_ = rows; }

    // Draws the list's 3D scene into `target` (bound, `width` x `height`, cleared to the camera's
    // colour and far depth) from the layer. False, nothing drawn, when this frame is better drawn
    // in full.
    bool draw(const DrawList& list, int width, int height, GLuint target, ScenePass& scene, MeshCache& meshes);

    // Times the layer was drawn, and frames composed from it.
    uint64_t layersDrawn() const { return layersDrawn_; }
    uint64_t framesComposed() const { return framesComposed_; }

private:
    struct Draw {
        uint64_t signature;
        bool opaque;
        size_t index;
    };
    struct ScreenRect {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // pixels, GL's origin at the bottom left
        bool empty() const { return x1 <= x0 || y1 <= y0; }
        void add(const ScreenRect& r);
        void clip(const ScreenRect& r);
    };
    static uint64_t viewSignature(const DrawList& list);
    void collect(const DrawList& list);
    ScreenRect screenRect(const DrawList& list, const MeshDraw& d, float grow) const;
    void drawLayer(const DrawList& list, const std::vector<bool>& inLayer, ScenePass& scene, MeshCache& meshes);
    void compose(const DrawList& list, GLuint target, const ScreenRect& moving, ScenePass& scene, MeshCache& meshes);
    // Where the layer is not fully covered: the part of the screen the water band can show in.
    void findHole();
    bool resize(int width, int height);
    int bandRows() const;
    GLuint prepareDrawing(int rows);
    void releaseDrawing();
    void release();
    void forget();

    bool enabled_ = true, smoothing_ = false;
    ShaderProgram composite_, smooth_;
    GLuint vertexArray_ = 0;
    GLuint framebuffer_ = 0, color_ = 0;  // the layer the frames are composed from
    // While the layer is drawn, one band of it: depth, its colour (multisampled when the frame
    // is), and the band's picture to resolve into and smooth or copy from.
    GLuint drawFramebuffer_ = 0, resolveFramebuffer_ = 0, drawColor_ = 0, multisampleColor_ = 0, depth_ = 0;
    int drawRows_ = 0;
    GLint samples_ = 0;
    int bandRows_ = 0;
    int width_ = 0, height_ = 0;
    ScreenRect hole_;
    std::vector<uint8_t> pixels_;

    std::vector<Draw> draws_;                   // this frame's
    std::vector<uint64_t> previous_, layered_;  // signatures, sorted: the last frame's, the layer's
    uint64_t previousView_ = 0, layerView_ = 0;
    bool layerValid_ = false;
    uint64_t movingSignature_ = 0;
    int movingStill_ = 0;  // frames the moving draws have kept their places
    uint64_t layersDrawn_ = 0, framesComposed_ = 0;
};

}  // namespace bs::gl
