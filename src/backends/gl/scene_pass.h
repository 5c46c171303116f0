// The 3D part of a frame: sky gradient, opaque meshes, then glass back to front.
//
// Implements:
//  [x] sky gradient derived from the camera's clear colour, behind everything
//  [x] Lit: diffuse + hemisphere ambient + sun and studio specular highlights + rim; per corner
//      and blended for materials that ask for it ("_CornerLighting" > 0: broad, matte, finely cut)
//  [x] spheres (meshes marked so, scaled alike on every axis) drawn as octagons facing the eye that
//      find the ball's surface per pixel: round at any size for six triangles, all in one draw
//  [x] meshes drawn as their coarser stand-ins when small on the screen
//  [x] Water: faceted normals, fresnel blend of "_Color" and "_FresColor", waves by DrawList::time,
//      haze into the horizon colour
//  [x] Glass: depth-tested, no depth writes, inner faces before outer ones, in the list's order; a
//      run of tubes of one theme in one draw per side (far walls of the run, then near walls)
//  [x] Unlit (alpha blended) and Particle (additive) meshes
//  [x] a soft contact shadow under every glass mesh's base (tubes stand on their local origin),
//      all in one draw
//  [x] normal matrix per draw (the floor is scaled unevenly), winding kept right under mirroring
#pragma once

#include <initializer_list>
#include <vector>

#include "backends/gl/mesh_cache.h"
#include "backends/gl/shader_program.h"
#include "platform/draw_list.h"

namespace bs::gl {

// Per-instance values streamed each frame for one instanced draw of a fixed shape, read by the
// program at attribute slots 3 and up, one attribute per listed size.
class InstanceBatch {
public:
    static constexpr GLuint kFirstInstanceSlot = 3;
    InstanceBatch() = default;
    InstanceBatch(const InstanceBatch&) = delete;
    InstanceBatch& operator=(const InstanceBatch&) = delete;
    ~InstanceBatch();

    void init(std::initializer_list<GLint> sizes);
    // Draws every instance in `data`, `verticesPerInstance` vertices each.
    void draw(GLsizei verticesPerInstance);
    // Uploads `data` and points the bound vertex array's instance slots at it, for instanced
    // draws of a mesh's own vertex array.
    void bindInstances();
    std::vector<float> data;

private:
    GLuint array_ = 0, buffer_ = 0;
    std::vector<GLint> sizes_;
    GLint floatsPerInstance_ = 0;
};

class ScenePass {
public:
    bool init();
    void draw(const DrawList& list, MeshCache& meshes);
    // While on, water is drawn as an empty hole at its highest swell (static_layer.h), keeping
    // its depth, so the layer can be laid over water drawn each frame.
    void setWaterHole(bool on) { waterHole_ = on; }

private:
    bool waterHole_ = false;
    struct Frame;
    void drawSky(const Frame& f);
    void drawMesh(const Frame& f, const MeshDraw& d, MeshCache& meshes);
    // Glass draws of one mesh, material and handedness, in their order, in one instanced draw per
    // side of the walls.
    void drawGlass(const Frame& f, const std::vector<const MeshDraw*>& run, MeshCache& meshes);
    static bool sameGlassRun(const MeshDraw& a, const MeshDraw& b);
    static float pixelsAcross(const Frame& f, const MeshDraw& d);
    // Keeps a lit sphere for the next drawSpheres(); false when the draw is not one.
    bool queueSphere(const MeshDraw& d);
    // The kept spheres, as octagons facing the eye, in one instanced draw.
    void drawSpheres(const Frame& f);
    void bindCommon(ShaderProgram& p, const Frame& f);
    void drawContactShadows(const Frame& f);

    ShaderProgram lit_, cornerLit_, sphere_, glassProgram_, water_, flat_, sky_, shadow_;
    InstanceBatch spheres_, shadows_, glass_;
};

}  // namespace bs::gl
