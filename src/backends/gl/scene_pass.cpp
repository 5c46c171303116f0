// Drawing the frame's meshes with the shading their materials ask for.
#include "backends/gl/scene_pass.h"

#include <algorithm>
#include <cmath>

#include "backends/gl/scene_shaders.h"

namespace bs::gl {
namespace {

// Inverse transpose of the upper 3x3, up to a positive factor: the columns b x c, c x a, a x b.
void normalMatrix(const Mat4& m, float out[9]) {
    const Vec3 a{m.m[0], m.m[1], m.m[2]}, b{m.m[4], m.m[5], m.m[6]}, c{m.m[8], m.m[9], m.m[10]};
    const float sign = dot(a, cross(b, c)) < 0 ? -1.0f : 1.0f;
    const Vec3 cols[3] = {cross(b, c) * sign, cross(c, a) * sign, cross(a, b) * sign};
    for (int i = 0; i < 3; ++i) {
        out[i * 3 + 0] = cols[i].x;
        out[i * 3 + 1] = cols[i].y;
        out[i * 3 + 2] = cols[i].z;
    }
}

float determinant3(const Mat4& m) {
    return dot(Vec3{m.m[0], m.m[1], m.m[2]}, cross(Vec3{m.m[4], m.m[5], m.m[6]}, Vec3{m.m[8], m.m[9], m.m[10]}));
}

Vec3 mix(const Color& c, const Vec3& to, float t) { return lerp(Vec3{c.r, c.g, c.b}, to, t); }

// Radius of a sphere round the mesh as drawn: the bounds' half diagonal, scaled by the largest axis.
float worldRadius(const MeshDraw& d) {
    const float scale = std::max({length(d.world.transformDirection({1, 0, 0})), length(d.world.transformDirection({0, 1, 0})),
                                  length(d.world.transformDirection({0, 0, 1}))});
    return length(d.mesh->boundsMax - d.mesh->boundsMin) * 0.5f * scale;
}

constexpr float kWaterSwell = 0.22f;  // in the water mesh's own units

}  // namespace

struct ScenePass::Frame {
    const DrawList* list;
    Mat4 viewProjection;
    float pixelsPerUnitAtDepthOne;  // for sizes on the screen
    bool mirroredView;
    Vec3 studioLight, sky, ground, horizon, zenith;
    Vec2 haze;
};

void InstanceBatch::init(std::initializer_list<GLint> sizes) {
    glGenVertexArrays(1, &array_);
    glGenBuffers(1, &buffer_);
    glBindVertexArray(array_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    sizes_.assign(sizes.begin(), sizes.end());
    floatsPerInstance_ = 0;
    for (GLint size : sizes) floatsPerInstance_ += size;
    const auto stride = GLsizei(floatsPerInstance_ * sizeof(float));
    GLuint slot = kFirstInstanceSlot;
    size_t offset = 0;
    for (GLint size : sizes) {
        glEnableVertexAttribArray(slot);
        glVertexAttribPointer(slot, size, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offset * sizeof(float)));
        glVertexAttribDivisor(slot, 1);
        ++slot;
        offset += size_t(size);
    }
    glBindVertexArray(0);
}

void InstanceBatch::bindInstances() {
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.size() * sizeof(float)), data.data(), GL_STREAM_DRAW);
    const auto stride = GLsizei(floatsPerInstance_ * sizeof(float));
    GLuint slot = kFirstInstanceSlot;
    size_t offset = 0;
    for (GLint size : sizes_) {
        glEnableVertexAttribArray(slot);
        glVertexAttribPointer(slot, size, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offset * sizeof(float)));
        glVertexAttribDivisor(slot, 1);
        ++slot;
        offset += size_t(size);
    }
}

void InstanceBatch::draw(GLsizei verticesPerInstance) {
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.size() * sizeof(float)), data.data(), GL_STREAM_DRAW);
    glBindVertexArray(array_);
    glDrawArraysInstanced(GL_TRIANGLES, 0, verticesPerInstance, GLsizei(data.size() / size_t(floatsPerInstance_)));
    glBindVertexArray(0);
}

InstanceBatch::~InstanceBatch() {
    if (buffer_) glDeleteBuffers(1, &buffer_);
    if (array_) glDeleteVertexArrays(1, &array_);
}

bool ScenePass::init() {
    using namespace shaders;
    spheres_.init({4, 4, 1});  // centre and radius; colour and glossiness; colour-blind symbol
    shadows_.init({3, 2});  // centre; radius across x and z
    glass_.init({4, 4, 4, 4, 3, 3, 3});  // world matrix, then normal matrix, by columns
    // Built when a frame first draws with them, not at the launch.
    lit_.buildWhenUsed("lit", kMeshVertex, kLitFragment);
    sphere_.buildWhenUsed("sphere", kSphereVertex, kSphereFragment);
    cornerLit_.buildWhenUsed("corner-lit", kCornerLitVertex, kCornerLitFragment);
    glassProgram_.buildWhenUsed("glass", kGlassVertex, kGlassFragment);
    water_.buildWhenUsed("water", kWaterVertex, kWaterFragment);
    flat_.buildWhenUsed("flat", kMeshVertex, kFlatFragment);
    sky_.buildWhenUsed("sky", kSkyVertex, kSkyFragment);
    shadow_.buildWhenUsed("contact shadow", kShadowVertex, kShadowFragment);
    return true;
}

void ScenePass::bindCommon(ShaderProgram& p, const Frame& f) {
    p.use();
    p.set("u_viewProjection", f.viewProjection);
    p.set("u_time", f.list->time);
    p.set("u_eye", f.list->camera.eye);
    p.set("u_lightDirection", normalize(f.list->lightDirection));
    p.set("u_studioLight", f.studioLight);
    p.set("u_sky", f.sky);
    p.set("u_ground", f.ground);
    p.set("u_horizon", f.horizon);
    p.set("u_haze", f.haze);
}

void ScenePass::drawSky(const Frame& f) {
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    sky_.use();
    sky_.set("u_top", f.zenith);
    sky_.set("u_bottom", f.horizon);
    glDrawArrays(GL_TRIANGLES, 0, 3);
}

void ScenePass::drawContactShadows(const Frame& f) {
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    const Vec3 light = normalize(f.list->lightDirection);
    shadows_.data.clear();
    for (const MeshDraw& d : f.list->transparent) {
        if (!d.mesh || !d.material || d.material->shading != Shading::Glass) continue;
        const Vec3 base = d.world.transformPoint({0, 0, 0});
        const float sx = length(d.world.transformDirection({1, 0, 0}));
        const float sz = length(d.world.transformDirection({0, 0, 1}));
        const float rx = std::max(std::fabs(d.mesh->boundsMin.x), std::fabs(d.mesh->boundsMax.x)) * sx;
        const float rz = std::max(std::fabs(d.mesh->boundsMin.z), std::fabs(d.mesh->boundsMax.z)) * sz;
        // Pushed a little the way the light falls, and just above the base so it never fights it.
        const Vec3 centre = base + Vec3{light.x, 0, light.z} * (rx * 0.35f) + Vec3{0, 0.004f, 0};
        shadows_.data.insert(shadows_.data.end(), {centre.x, centre.y, centre.z, rx * 1.7f, rz * 1.5f});
    }
    if (shadows_.data.empty()) return;
    shadow_.use();
    shadow_.set("u_viewProjection", f.viewProjection);
    shadow_.set("u_strength", 0.30f);
    shadows_.draw(6);
}

// How wide the mesh is drawn on the screen: the wider of its bounds' x and z extents, in pixels.
float ScenePass::pixelsAcross(const Frame& f, const MeshDraw& d) {
    const Mesh& m = *d.mesh;
    const float width = std::max((m.boundsMax.x - m.boundsMin.x) * length(d.world.transformDirection({1, 0, 0})),
                                 (m.boundsMax.z - m.boundsMin.z) * length(d.world.transformDirection({0, 0, 1})));
    const Vec3 centre = d.world.transformPoint((m.boundsMin + m.boundsMax) * 0.5f);
    const Vec3 eye = f.list->camera.view.transformPoint(centre);
    const float depth = std::max(-eye.z, 1e-3f);
    return width * f.pixelsPerUnitAtDepthOne / depth;
}

// Scale of the world matrix when it is the same along every axis, else 0.
static float uniformScale(const Mat4& world) {
    const float x = length(world.transformDirection({1, 0, 0})), y = length(world.transformDirection({0, 1, 0})),
                z = length(world.transformDirection({0, 0, 1}));
    return std::fabs(x - y) < x * 1e-3f && std::fabs(x - z) < x * 1e-3f ? x : 0;
}

bool ScenePass::queueSphere(const MeshDraw& d) {
    const Mesh& m = *d.mesh;
    const float scale = uniformScale(d.world);
    if (!m.sphere || d.material->shading != Shading::Lit || scale <= 0) return false;
    const Vec3 centre = d.world.transformPoint((m.boundsMin + m.boundsMax) * 0.5f);
    const Color c = d.material->mainColor();
    spheres_.data.insert(spheres_.data.end(), {centre.x, centre.y, centre.z, (m.boundsMax.y - m.boundsMin.y) * 0.5f * scale, c.r,
                                     c.g, c.b, d.material->value("_Glossiness", 0.5f), d.material->value("_Symbol")});
    return true;
}

void ScenePass::drawSpheres(const Frame& f) {
    if (spheres_.data.empty()) return;
    bindCommon(sphere_, f);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glDisable(GL_CULL_FACE);
    spheres_.draw(18);
    spheres_.data.clear();
}

bool ScenePass::sameGlassRun(const MeshDraw& a, const MeshDraw& b) {
    return a.mesh == b.mesh && a.material == b.material && (determinant3(a.world) < 0) == (determinant3(b.world) < 0);
}

void ScenePass::drawGlass(const Frame& f, const std::vector<const MeshDraw*>& run, MeshCache& meshes) {
    // One detail for the run: the one the largest tube on the screen needs.
    const MeshDraw& first = *run.front();
    float pixels = 0;
    for (const MeshDraw* d : run) pixels = std::max(pixels, pixelsAcross(f, *d));
    const GpuMesh* gpu = meshes.get(first.mesh->detailFor(pixels));
    if (!gpu) return;
    glass_.data.clear();
    for (const MeshDraw* d : run) {
        float normals[9];
        normalMatrix(d->world, normals);
        glass_.data.insert(glass_.data.end(), std::begin(d->world.m), std::end(d->world.m));
        glass_.data.insert(glass_.data.end(), std::begin(normals), std::end(normals));
    }
    const Material& m = *first.material;
    bindCommon(glassProgram_, f);
    glassProgram_.set("u_color", m.mainColor());
    glassProgram_.set("u_gloss", m.value("_Glossiness", 0.5f));
    glassProgram_.set("u_alpha", m.value("_Alpha", m.mainColor().a));
    glFrontFace((determinant3(first.world) < 0) != f.mirroredView ? GL_CW : GL_CCW);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glEnable(GL_CULL_FACE);
    // The tubes' own vertices and, beside them, their world matrices from the batch.
    glBindVertexArray(gpu->vertexArray);
    glass_.bindInstances();
    const auto count = GLsizei(run.size());
    // The far walls first, seen through the near ones.
    glCullFace(GL_FRONT);
    glDrawElementsInstanced(GL_TRIANGLES, gpu->indexCount, GL_UNSIGNED_INT, nullptr, count);
    glCullFace(GL_BACK);
    glDrawElementsInstanced(GL_TRIANGLES, gpu->indexCount, GL_UNSIGNED_INT, nullptr, count);
    glBindVertexArray(0);
}

void ScenePass::drawMesh(const Frame& f, const MeshDraw& d, MeshCache& meshes) {
    if (!d.mesh || !d.material) return;
    if (d.material->shading == Shading::Glass) {
        drawGlass(f, {&d}, meshes);
        return;
    }
    const GpuMesh* gpu = meshes.get(d.mesh->coarser().empty() ? *d.mesh : d.mesh->detailFor(pixelsAcross(f, d)));
    if (!gpu) return;
    const Material& m = *d.material;
    ShaderProgram* program = &lit_;
    switch (m.shading) {
    case Shading::Lit: program = m.value("_CornerLighting") > 0 ? &cornerLit_ : &lit_; break;
    case Shading::Glass: break;  // drawGlass, above
    case Shading::Water: program = &water_; break;
    case Shading::Unlit:
    case Shading::Particle: program = &flat_; break;
    }
    bindCommon(*program, f);
    float normals[9];
    normalMatrix(d.world, normals);
    program->set("u_world", d.world);
    program->setMat3("u_normalMatrix", normals);
    Color color = m.mainColor();
    // Opaque surfaces cover what is behind them: full coverage in a static layer's alpha.
    if (m.shading == Shading::Lit) color.a = 1;
    program->set("u_color", color);
    program->set("u_gloss", m.value("_Glossiness", 0.5f));
    if (program == &lit_) program->set("u_symbol", m.value("_Symbol"));
    const bool mirrored = (determinant3(d.world) < 0) != f.mirroredView;
    glFrontFace(mirrored ? GL_CW : GL_CCW);
    glBindVertexArray(gpu->vertexArray);
    const auto drawElements = [&] { glDrawElements(GL_TRIANGLES, gpu->indexCount, GL_UNSIGNED_INT, nullptr); };

    switch (m.shading) {
    case Shading::Lit:
    case Shading::Water:
        if (m.shading == Shading::Water) {
            program->set("u_wave", kWaterSwell);
            // The game may hold the water's clock still (its "Reduce effects" setting).
            program->set("u_time", m.value("_WaveTime", f.list->time));
            program->set("u_fresColor", m.color("_FresColor", m.mainColor()));
            program->set("u_hole", waterHole_ ? 1.0f : 0.0f);
        }
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        if (m.shading == Shading::Water && waterHole_) {
            // The hole covers the sheet at both ends of its swell, so the water drawn each frame
            // finds it wherever its waves stand.
            for (float swell : {1.2f, -1.2f}) {
                program->set("u_holeSwell", swell);
                drawElements();
            }
        } else {
            drawElements();
        }
        break;
    case Shading::Glass:
        break;
    case Shading::Unlit:
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(m.mainColor().a >= 1 ? GL_TRUE : GL_FALSE);
        glDisable(GL_CULL_FACE);
        drawElements();
        break;
    case Shading::Particle:
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        glDepthMask(GL_FALSE);
        glDisable(GL_CULL_FACE);
        drawElements();
        break;
    }
    glBindVertexArray(0);
}

void ScenePass::draw(const DrawList& list, MeshCache& meshes) {
    Frame f;
    f.list = &list;
    f.viewProjection = list.camera.projection * list.camera.view;
    f.mirroredView = determinant3(list.camera.view) < 0;
    // The projection's vertical scale: half the framebuffer's height per unit at depth one.
    f.pixelsPerUnitAtDepthOne = list.camera.projection.m[5] * float(list.height) * 0.5f;
    const Mat4& v = list.camera.view;
    const Vec3 right{v.m[0], v.m[4], v.m[8]}, up{v.m[1], v.m[5], v.m[9]}, back{v.m[2], v.m[6], v.m[10]};
    f.studioLight = normalize(up * 0.6f - right * 0.5f + back * 1.0f);
    const Color& clear = list.camera.clear;
    f.sky = mix(clear, {1, 1, 1}, 0.75f);
    f.ground = {0.78f, 0.78f, 0.82f};
    f.horizon = mix(clear, {1, 1, 1}, 0.45f);
    f.zenith = mix(clear, {0.1f, 0.3f, 0.6f}, 0.12f);
    // Haze is measured against the distance at which the view meets the ground, so a board seen
    // from far away (many tubes) is no paler than a small one seen from close by.
    const Vec3 eye = list.camera.eye, forward = -back;
    const float focus = forward.y < -0.05f && eye.y > 0 ? std::clamp(eye.y / -forward.y, 4.0f, 200.0f) : 20.0f;
    f.haze = {focus * 1.5f, focus * 3.5f};

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // Opaque first; glass or additive materials in the opaque list wait for the blended pass.
    // Small things first and the big backdrops after them, so the floor is not shaded under the
    // balls and the water not under the floor: a software rasteriser pays for every fragment.
    std::vector<const MeshDraw*> opaque, late;
    for (const MeshDraw& d : list.opaque) {
        if (!d.mesh || !d.material) continue;
        const Shading s = d.material->shading;
        (s == Shading::Glass || s == Shading::Particle ? late : opaque).push_back(&d);
    }
    std::stable_sort(opaque.begin(), opaque.end(),
                     [](const MeshDraw* a, const MeshDraw* b) { return worldRadius(*a) < worldRadius(*b); });
    // Spheres go in one draw with the spheres next to them in this order.
    for (const MeshDraw* d : opaque) {
        if (queueSphere(*d)) continue;
        drawSpheres(f);
        drawMesh(f, *d, meshes);
    }
    drawSpheres(f);
    // The sky where nothing else is: at the far plane, behind everything drawn so far.
    drawSky(f);
    drawContactShadows(f);
    // Glass in its order, one draw for a run of tubes of one theme and material.
    std::vector<const MeshDraw*> blended = late, run;
    for (const MeshDraw& d : list.transparent) blended.push_back(&d);
    for (const MeshDraw* d : blended) {
        if (!d->mesh || !d->material) continue;
        const bool glass = d->material->shading == Shading::Glass;
        if (!run.empty() && (!glass || !sameGlassRun(*run.front(), *d))) {
            drawGlass(f, run, meshes);
            run.clear();
        }
        if (glass) run.push_back(d);
        else drawMesh(f, *d, meshes);
    }
    if (!run.empty()) drawGlass(f, run, meshes);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
}

}  // namespace bs::gl
