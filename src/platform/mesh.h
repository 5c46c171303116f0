// Triangle meshes made in code: ball and bucket themes, the floor, the water backdrop.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/math.h"

namespace bs {

struct MeshVertex {
    Vec3 position;
    Vec3 normal;
    Vec2 uv;
};

struct Mesh {
    std::string name;
    std::vector<MeshVertex> vertices;
    std::vector<uint32_t> indices;  // triangles, counter-clockwise seen from outside
    // Axis-aligned bounds in the mesh's own space; colliders and framing use them.
    Vec3 boundsMin, boundsMax;
    // Bumped whenever the geometry changes (the water surface moves its vertices every frame).
    uint64_t revision = 0;

    void computeBounds();
};

using MeshPtr = std::shared_ptr<Mesh>;

}  // namespace bs
