#include "backends/gl/static_layer.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>

#include "backends/gl/color_texture.h"
#include "backends/gl/full_screen_vertex.h"
#include "backends/gl/scene_pass.h"
#include "platform/log.h"

namespace bs::gl {

namespace {

// Frames the moving draws keep their places before they join the layer: a landed ball.
constexpr int kRestFrames = 3;
// Beyond this share of the screen the moving part is drawn as a whole frame.
constexpr float kMostMovingShare = 0.4f;
// The layer is drawn a band of rows at a time, each band with its own depth and its picture to
// resolve or smooth from, so a drawing needs a band's memory on top of the kept picture, not two
// whole screens' more. At 1080 x 1920 a band of this many pixels is a quarter of a screen, and the
// four cost about 40 ms more than one piece, paid only when the layer is drawn again. (Drawn in one
// piece straight into the kept picture, with a depth of its size, every frame composed from it
// waited about 15 ms for the software GL in the composite draw.)
constexpr int kBandPixels = 1 << 19;
// Rows drawn past each end of a band, for the smoothing's neighbours.
constexpr int kBandMargin = 1;
// How far the water swells out of its mesh, in the mesh's units (the water shader's u_wave x 1.2).
constexpr float kWaterReach = 0.22f * 1.2f + 0.01f;

// The layer is the same size as the target: one texel per pixel.
const char* const kCompositeFragment = R"(#version 300 es
precision mediump float;
uniform sampler2D u_layer;
out vec4 fragColor;
void main() { fragColor = texelFetch(u_layer, ivec2(gl_FragCoord.xy), 0); }
)";

// Edge smoothing of the premultiplied layer: where the brightness steps across the pixel, the
// pixel is blended with its neighbours along the edge, by how sharp the step is. Read from the band
// the layer was drawn in (its first texel at u_origin in the layer's pixels): past the band's ends
// the nearest row stands in, as past the layer's own edges.
const char* const kSmoothFragment = R"(#version 300 es
precision highp float;
uniform sampler2D u_band;
uniform vec2 u_origin;
uniform vec2 u_last;
out vec4 fragColor;
vec4 at(ivec2 p) { return texelFetch(u_band, clamp(p, ivec2(0), ivec2(u_last)), 0); }
float luma(vec4 c) { return dot(c.rgb, vec3(0.299, 0.587, 0.114)) + (1.0 - c.a) * 0.5; }
void main() {
    ivec2 p = ivec2(gl_FragCoord.xy) - ivec2(u_origin);
    vec4 m = at(p);
    vec4 n = at(p + ivec2(0, 1));
    vec4 s = at(p - ivec2(0, 1));
    vec4 e = at(p + ivec2(1, 0));
    vec4 w = at(p - ivec2(1, 0));
    float lm = luma(m), ln = luma(n), ls = luma(s), le = luma(e), lw = luma(w);
    float lo = min(lm, min(min(ln, ls), min(le, lw)));
    float hi = max(lm, max(max(ln, ls), max(le, lw)));
    float range = hi - lo;
    if (range < max(0.06, hi * 0.125)) {
        fragColor = m;
        return;
    }
    // The edge runs across the larger of the two second differences.
    float vertical = abs(ln + ls - 2.0 * lm);
    float horizontal = abs(le + lw - 2.0 * lm);
    float average = (ln + ls + le + lw) * 0.25;
    float amount = clamp(abs(average - lm) / range, 0.0, 1.0);
    amount = amount * amount * (3.0 - 2.0 * amount) * 0.75;
    vec4 across = horizontal >= vertical ? (e + w) * 0.5 : (n + s) * 0.5;
    fragColor = mix(m, across, amount * 0.5);
}
)";

uint64_t mixIn(uint64_t h, const void* data, size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) h = (h ^ p[i]) * 1099511628211ull;
    return h;
}

uint64_t signatureOf(const MeshDraw& d, bool opaque) {
    uint64_t h = 14695981039346656037ull;
    h = mixIn(h, &opaque, sizeof opaque);
    h = mixIn(h, &d.mesh, sizeof d.mesh);
    h = mixIn(h, &d.material, sizeof d.material);
    h = mixIn(h, d.world.m, sizeof d.world.m);
    if (d.mesh) h = mixIn(h, &d.mesh->revision, sizeof d.mesh->revision);
    if (const Material* m = d.material) {
        // A material's values change in place (a pulse, a fade): its look is part of the draw.
        h = mixIn(h, &m->shading, sizeof m->shading);
        for (const auto& [name, c] : m->colors) {
            h = mixIn(h, name.data(), name.size());
            h = mixIn(h, &c, sizeof c);
        }
        // The water is drawn anew in every composed frame: its swell's clock is not part of its
        // look here, or a moving sea would count as a moving draw the size of the screen.
        for (const auto& [name, v] : m->floats) {
            if (m->shading == Shading::Water && name == "_WaveTime") continue;
            h = mixIn(h, name.data(), name.size());
            h = mixIn(h, &v, sizeof v);
        }
    }
    return h;
}

// Which draws are in `set` (a sorted multiset of signatures), each member matching once; true in
// `all` when every member was matched.
std::vector<bool> matchAgainst(const std::vector<uint64_t>& signatures, const std::vector<uint64_t>& set, bool& all) {
    std::unordered_map<uint64_t, int> left;
    left.reserve(set.size());
    for (uint64_t s : set) ++left[s];
    std::vector<bool> found(signatures.size(), false);
    size_t matched = 0;
    for (size_t i = 0; i < signatures.size(); ++i) {
        auto it = left.find(signatures[i]);
        if (it == left.end() || it->second == 0) continue;
        --it->second;
        found[i] = true;
        ++matched;
    }
    all = matched == set.size();
    return found;
}

}  // namespace

void StaticLayer::ScreenRect::clip(const ScreenRect& r) {
    x0 = std::max(x0, r.x0);
    y0 = std::max(y0, r.y0);
    x1 = std::min(x1, r.x1);
    y1 = std::min(y1, r.y1);
}

void StaticLayer::ScreenRect::add(const ScreenRect& r) {
    if (r.empty()) return;
    if (empty()) {
        *this = r;
        return;
    }
    x0 = std::min(x0, r.x0);
    y0 = std::min(y0, r.y0);
    x1 = std::max(x1, r.x1);
    y1 = std::max(y1, r.y1);
}

StaticLayer::~StaticLayer() {
    release();
    if (vertexArray_) glDeleteVertexArrays(1, &vertexArray_);
}

bool StaticLayer::init() {
    glGenVertexArrays(1, &vertexArray_);
    // The frame's own samples: a multisampled frame gets a multisampled layer, a plain one a
    // smoothed layer.
    GLint samples = 0;
    glGetIntegerv(GL_SAMPLES, &samples);
    samples_ = std::max(0, samples);
    composite_.buildWhenUsed("static layer", kFullScreenVertex, kCompositeFragment);
    return true;
}

void StaticLayer::setEnabled(bool on) {
    enabled_ = on;
    if (!enabled_) forget();
}

void StaticLayer::setSmoothing(bool on) {
    if (on != smoothing_) layerValid_ = false;
    smoothing_ = on;
}

void StaticLayer::forget() {
    layerValid_ = false;
    previous_.clear();
    previousView_ = 0;
    movingStill_ = 0;
}

void StaticLayer::release() {
    releaseDrawing();
    if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
    if (color_) glDeleteTextures(1, &color_);
    framebuffer_ = color_ = 0;
    width_ = height_ = 0;
    layerValid_ = false;
}

void StaticLayer::releaseDrawing() {
    if (drawFramebuffer_) glDeleteFramebuffers(1, &drawFramebuffer_);
    if (resolveFramebuffer_) glDeleteFramebuffers(1, &resolveFramebuffer_);
    if (drawColor_) glDeleteTextures(1, &drawColor_);
    if (multisampleColor_) glDeleteRenderbuffers(1, &multisampleColor_);
    if (depth_) glDeleteRenderbuffers(1, &depth_);
    drawFramebuffer_ = resolveFramebuffer_ = drawColor_ = multisampleColor_ = depth_ = 0;
    drawRows_ = 0;
}

namespace {
// A list for the same frame (size, clock, camera, light) as `list`, with no draws yet.
DrawList sameFrameAs(const DrawList& list) {
    DrawList part;
    part.width = list.width;
    part.height = list.height;
    part.time = list.time;
    part.camera = list.camera;
    part.lightDirection = list.lightDirection;
    return part;
}
}  // namespace

bool StaticLayer::resize(int width, int height) {
    if (!composite_.valid()) {
        enabled_ = false;
        return false;
    }
    // The smoothing program is built with the first layer, after the launch's first frame.
    if (smoothing_ && samples_ == 0 && !smooth_.valid() &&
        !smooth_.build("edge smoothing", kFullScreenVertex, kSmoothFragment))
        smoothing_ = false;
    if (framebuffer_ && width == width_ && height == height_) return true;
    release();
    color_ = makeColorTexture(width, height, GL_NEAREST);
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_, 0);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        log().error("renderer: no off-screen target for the static layer; frames are drawn in full");
        release();
        enabled_ = false;
        return false;
    }
    width_ = width;
    height_ = height;
    return true;
}

int StaticLayer::bandRows() const {
    const int rows = bandRows_ > 0 ? bandRows_ : kBandPixels / std::max(1, width_);
    return std::clamp(rows, 1, height_);
}

// Where a band of the layer is drawn before it is resolved or smoothed into the layer's texture,
// `rows` high with its margins. Made at the first drawing and kept for the next ones: let go after
// each, the software GL freed it only after the next one had made its own, two bands at the peak.
GLuint StaticLayer::prepareDrawing(int rows) {
    if (drawFramebuffer_ && rows == drawRows_) return drawFramebuffer_;
    releaseDrawing();
    drawRows_ = rows;
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_DEPTH_COMPONENT24, width_, rows);
    drawColor_ = makeColorTexture(width_, rows, GL_NEAREST);
    glGenFramebuffers(1, &drawFramebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, drawFramebuffer_);
    if (samples_ > 0) {
        glGenRenderbuffers(1, &multisampleColor_);
        glBindRenderbuffer(GL_RENDERBUFFER, multisampleColor_);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_RGBA8, width_, rows);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, multisampleColor_);
    } else {
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, drawColor_, 0);
    }
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) return 0;
    if (samples_ > 0) {
        // A multisampled band resolves only onto a picture of its own place and size.
        glGenFramebuffers(1, &resolveFramebuffer_);
        glBindFramebuffer(GL_FRAMEBUFFER, resolveFramebuffer_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, drawColor_, 0);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) return 0;
    }
    return drawFramebuffer_;
}

uint64_t StaticLayer::viewSignature(const DrawList& list) {
    uint64_t h = 14695981039346656037ull;
    h = mixIn(h, &list.camera, sizeof list.camera);
    h = mixIn(h, &list.lightDirection, sizeof list.lightDirection);
    h = mixIn(h, &list.width, sizeof list.width);
    h = mixIn(h, &list.height, sizeof list.height);
    return h;
}

void StaticLayer::collect(const DrawList& list) {
    draws_.clear();
    for (size_t i = 0; i < list.opaque.size(); ++i) draws_.push_back({signatureOf(list.opaque[i], true), true, i});
    for (size_t i = 0; i < list.transparent.size(); ++i)
        draws_.push_back({signatureOf(list.transparent[i], false), false, i});
}

StaticLayer::ScreenRect StaticLayer::screenRect(const DrawList& list, const MeshDraw& d, float grow) const {
    ScreenRect r;
    if (!d.mesh) return r;
    const Mat4 clip = list.camera.projection * list.camera.view * d.world;
    const Vec3 lo = d.mesh->boundsMin - Vec3{grow, grow, grow}, hi = d.mesh->boundsMax + Vec3{grow, grow, grow};
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (int corner = 0; corner < 8; ++corner) {
        const Vec3 p{corner & 1 ? hi.x : lo.x, corner & 2 ? hi.y : lo.y, corner & 4 ? hi.z : lo.z};
        const float* m = clip.m;
        const float x = m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12];
        const float y = m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13];
        const float w = m[3] * p.x + m[7] * p.y + m[11] * p.z + m[15];
        if (w <= 1e-4f) return {0, 0, width_, height_};  // reaches behind the eye: anywhere
        x0 = std::min(x0, x / w);
        x1 = std::max(x1, x / w);
        y0 = std::min(y0, y / w);
        y1 = std::max(y1, y / w);
    }
    // A pixel or two round it for the edges' smoothing and rounding.
    const auto px = [&](float ndc, int size) { return (ndc * 0.5f + 0.5f) * float(size); };
    r.x0 = std::clamp(int(px(x0, width_)) - 2, 0, width_);
    r.x1 = std::clamp(int(px(x1, width_)) + 3, 0, width_);
    r.y0 = std::clamp(int(px(y0, height_)) - 2, 0, height_);
    r.y1 = std::clamp(int(px(y1, height_)) + 3, 0, height_);
    return r;
}

bool StaticLayer::draw(const DrawList& list, int width, int height, GLuint target, ScenePass& scene,
                       MeshCache& meshes) {
    // Confetti is drawn over the scene against the frame's depth, which a composed frame lacks.
    if (!enabled_ || width <= 0 || height <= 0 || !list.particles.empty()) {
        forget();
        return false;
    }
    collect(list);
    std::vector<uint64_t> now;
    now.reserve(draws_.size());
    for (const Draw& d : draws_) now.push_back(d.signature);
    const uint64_t view = viewSignature(list) ^ (uint64_t(width) << 40) ^ (uint64_t(height) << 20);
    const bool viewSteady = view == previousView_;

    bool allLayered = false;
    std::vector<bool> inLayer = matchAgainst(now, layered_, allLayered);
    const bool usable = layerValid_ && layerView_ == view && allLayered && width == width_ && height == height_;
    bool ok = true;
    if (!usable) {
        layerValid_ = false;
        if (viewSteady) {
            // What stood still since the last frame makes the layer; the rest is moving.
            bool unused = false;
            inLayer = matchAgainst(now, previous_, unused);
            ok = resize(width, height);
            if (ok) drawLayer(list, inLayer, scene, meshes);
            layerView_ = view;
        }
    } else {
        uint64_t moving = 14695981039346656037ull;
        bool anyMoving = false;
        for (size_t i = 0; i < now.size(); ++i)
            if (!inLayer[i]) {
                moving = mixIn(moving, &now[i], sizeof now[i]);
                anyMoving = true;
            }
        movingStill_ = anyMoving && moving == movingSignature_ ? movingStill_ + 1 : 0;
        movingSignature_ = moving;
        if (movingStill_ >= kRestFrames) {
            // The moving draws have come to rest: into the layer with them.
            inLayer.assign(now.size(), true);
            drawLayer(list, inLayer, scene, meshes);
            movingStill_ = 0;
        }
    }
    std::sort(now.begin(), now.end());
    previous_ = std::move(now);
    previousView_ = view;
    if (!ok || !layerValid_) return false;

    ScreenRect moving;
    for (size_t i = 0; i < draws_.size(); ++i)
        if (!inLayer[i]) {
            const Draw& d = draws_[i];
            moving.add(screenRect(list, d.opaque ? list.opaque[d.index] : list.transparent[d.index], 0));
        }
    if (!moving.empty() && float(moving.x1 - moving.x0) * float(moving.y1 - moving.y0) >
                               kMostMovingShare * float(width) * float(height))
        return false;
    compose(list, target, moving, scene, meshes);
    ++framesComposed_;
    return true;
}

void StaticLayer::drawLayer(const DrawList& list, const std::vector<bool>& inLayer, ScenePass& scene,
                            MeshCache& meshes) {
    DrawList part = sameFrameAs(list);
    layered_.clear();
    for (size_t i = 0; i < draws_.size(); ++i) {
        if (!inLayer[i]) continue;
        const Draw& d = draws_[i];
        (d.opaque ? part.opaque : part.transparent).push_back(d.opaque ? list.opaque[d.index] : list.transparent[d.index]);
        layered_.push_back(d.signature);
    }
    std::sort(layered_.begin(), layered_.end());

    const int rows = bandRows();
    const GLuint target = prepareDrawing(std::min(height_, rows + 2 * kBandMargin));
    if (!target) {
        log().error("renderer: the static layer cannot be drawn; frames are drawn in full");
        releaseDrawing();
        enabled_ = false;
        return;
    }
    glDisable(GL_SCISSOR_TEST);
    for (int y0 = 0; y0 < height_; y0 += rows) {
        const int y1 = std::min(height_, y0 + rows);
        // The band's picture starts at row `from` of the layer, its margin below included.
        const int from = std::max(0, y0 - kBandMargin);
        const int to = std::min(height_, y1 + kBandMargin);
        glBindFramebuffer(GL_FRAMEBUFFER, target);
        glViewport(0, -from, width_, height_);
        glClearColor(0, 0, 0, 0);
        glClearDepthf(1);
        glDepthMask(GL_TRUE);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        scene.setWaterHole(true);
        scene.draw(part, meshes);
        scene.setWaterHole(false);
        GLuint picture = target;
        if (resolveFramebuffer_) {
            // Resolved in place: the edges as smooth as the frame's own.
            glBindFramebuffer(GL_READ_FRAMEBUFFER, target);
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFramebuffer_);
            glBlitFramebuffer(0, 0, width_, to - from, 0, 0, width_, to - from, GL_COLOR_BUFFER_BIT, GL_NEAREST);
            picture = resolveFramebuffer_;
        }
        if (smoothing_ && samples_ == 0 && smooth_.valid()) {
            glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
            glViewport(0, 0, width_, height_);
            glEnable(GL_SCISSOR_TEST);
            glScissor(0, y0, width_, y1 - y0);
            glDisable(GL_DEPTH_TEST);
            glDisable(GL_BLEND);
            smooth_.use();
            smooth_.set("u_band", 0);
            smooth_.set("u_origin", Vec2{0, float(from)});
            smooth_.set("u_last", Vec2{float(width_ - 1), float(to - from - 1)});
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, drawColor_);
            glBindVertexArray(vertexArray_);
            glDrawArrays(GL_TRIANGLES, 0, 6);
            glBindVertexArray(0);
            glBindTexture(GL_TEXTURE_2D, 0);
            glDisable(GL_SCISSOR_TEST);
        } else {
            glBindFramebuffer(GL_READ_FRAMEBUFFER, picture);
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer_);
            glBlitFramebuffer(0, y0 - from, width_, y1 - from, 0, y0, width_, y1, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        }
    }
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    findHole();
    layerValid_ = true;
    ++layersDrawn_;
}

void StaticLayer::findHole() {
    // The water's mesh reaches far under the floor; only where the layer left it uncovered is it
    // drawn each frame, and shading it where it is hidden would cost more than the whole layer.
    // Read in strips, so finding it costs little memory.
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    constexpr int kStrip = 64;
    pixels_.resize(size_t(width_) * kStrip * 4);
    ScreenRect hole{width_, height_, 0, 0};
    for (int y0 = 0; y0 < height_; y0 += kStrip) {
        const int rows = std::min(kStrip, height_ - y0);
        glReadPixels(0, y0, width_, rows, GL_RGBA, GL_UNSIGNED_BYTE, pixels_.data());
        for (int y = 0; y < rows; ++y) {
            const uint8_t* row = pixels_.data() + size_t(y) * size_t(width_) * 4;
            for (int x = 0; x < width_; ++x)
                if (row[x * 4 + 3] != 255) {
                    hole.x0 = std::min(hole.x0, x);
                    hole.x1 = std::max(hole.x1, x + 1);
                    hole.y0 = std::min(hole.y0, y0 + y);
                    hole.y1 = std::max(hole.y1, y0 + y + 1);
                }
        }
    }
    hole_ = hole.empty() ? ScreenRect{} : hole;
    pixels_.clear();
    pixels_.shrink_to_fit();
}

void StaticLayer::compose(const DrawList& list, GLuint target, const ScreenRect& moving, ScenePass& scene,
                          MeshCache& meshes) {
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    glViewport(0, 0, width_, height_);

    // The water band, with the sky behind it, where the layer left its hole.
    DrawList water = sameFrameAs(list);
    ScreenRect band;
    for (const MeshDraw& d : list.opaque)
        if (d.material && d.material->shading == Shading::Water) {
            water.opaque.push_back(d);
            band.add(screenRect(list, d, kWaterReach));
        }
    band.clip(hole_);
    glEnable(GL_SCISSOR_TEST);
    if (!band.empty()) {
        glScissor(band.x0, band.y0, band.x1 - band.x0, band.y1 - band.y0);
        scene.draw(water, meshes);
    }
    glDisable(GL_SCISSOR_TEST);

    // The layer over it: premultiplied colour and coverage. Outside its hole the layer covers
    // everything, and copying it there without blending spares reading the frame back.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    composite_.use();
    composite_.set("u_layer", 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, color_);
    glBindVertexArray(vertexArray_);
    glEnable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    const ScreenRect& h = hole_;
    const ScreenRect around[] = {{0, 0, width_, h.empty() ? height_ : h.y0},
                                 {0, h.y1, width_, h.empty() ? 0 : height_},
                                 {0, h.y0, h.x0, h.y1},
                                 {h.x1, h.y0, width_, h.y1}};
    for (const ScreenRect& r : around) {
        if (r.empty()) continue;
        glScissor(r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0);
        glDrawArrays(GL_TRIANGLES, 0, 6);
    }
    if (!h.empty()) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glScissor(h.x0, h.y0, h.x1 - h.x0, h.y1 - h.y0);
        glDrawArrays(GL_TRIANGLES, 0, 6);
        glDisable(GL_BLEND);
    }
    glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(0);

    // Whatever moves, with everything around it drawn again inside its rectangle.
    if (!moving.empty()) {
        glEnable(GL_SCISSOR_TEST);
        glScissor(moving.x0, moving.y0, moving.x1 - moving.x0, moving.y1 - moving.y0);
        const Color& c = list.camera.clear;
        glClearColor(c.r, c.g, c.b, 1);
        glDepthMask(GL_TRUE);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        scene.draw(list, meshes);
        glDisable(GL_SCISSOR_TEST);
    }
}

}  // namespace bs::gl
