// Triangle meshes made in code: ball and bucket themes, the floor, the water backdrop.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/math.h"

namespace bs {

struct MeshVertex {
    Vec3 position;
    Vec3 normal;
    Vec2 uv;
};

// A number no other mesh of the process carries, for caches that keep a copy of a mesh (the GPU
// buffers). A copied mesh is a mesh of its own and draws a new number.
class MeshIdentity {
public:
    MeshIdentity() : value_(next()) {}
    MeshIdentity(const MeshIdentity&) : value_(next()) {}
    MeshIdentity& operator=(const MeshIdentity&) { return *this; }
    uint64_t value() const { return value_; }

private:
    static uint64_t next();
    uint64_t value_;
};

struct Mesh;

// A coarser stand-in for a mesh, good while the mesh spans at most `maxPixels` on the screen
// (the wider of its bounds' x and z extents, as drawn).
struct MeshDetail {
    float maxPixels = 0;
    std::shared_ptr<const Mesh> mesh;
};

struct Mesh {
    std::string name;
    std::vector<MeshVertex> vertices;
    std::vector<uint32_t> indices;  // triangles, counter-clockwise seen from outside
    // Axis-aligned bounds in the mesh's own space; colliders and framing use them.
    Vec3 boundsMin, boundsMax;
    // Bumped whenever the geometry changes (a surface that moves its own vertices).
    uint64_t revision = 0;
    MeshIdentity id;
    // A sphere that fills its bounds: a renderer may draw it as a shaded disc instead.
    bool sphere = false;

    void computeBounds();
    // Stand-ins for small sizes on the screen, the coarsest first. The game only ever sees the
    // full mesh; a renderer picks the coarsest stand-in that is still good at the drawn size.
    // A copy of the mesh shares them.
    const std::vector<MeshDetail>& coarser() const;
    void setCoarser(std::vector<MeshDetail> standIns);
    // Stand-ins made by `make` when first asked for (from any thread, once): a host that never
    // draws never makes them.
    void setCoarserMaker(std::function<std::vector<MeshDetail>()> make);
    // The mesh to draw at `pixels` across the screen: the coarsest good stand-in, or this one.
    const Mesh& detailFor(float pixels) const;

private:
    struct StandIns {
        std::once_flag made;
        std::function<std::vector<MeshDetail>()> make;
        std::vector<MeshDetail> list;
    };
    std::shared_ptr<StandIns> standIns_;
};

using MeshPtr = std::shared_ptr<Mesh>;

}  // namespace bs
