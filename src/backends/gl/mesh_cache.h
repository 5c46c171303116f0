// GPU copies of the scene's meshes, uploaded once and reused every frame.
//
// Implements:
//  [x] one vertex array + vertex and index buffers per mesh, keyed by the mesh's own identity, so
//      a mesh made where a freed one lived is never mistaken for it
//  [x] re-upload when the mesh's revision changes (in place when the sizes stay)
//  [x] buffers of meshes not drawn for a while are released
#pragma once

#include <cstdint>
#include <unordered_map>

#include "backends/gl/gl_api.h"
#include "platform/mesh.h"

namespace bs::gl {

// Attribute slots every mesh program declares with layout(location = ...).
enum AttributeSlot : GLuint { kPositionSlot = 0, kNormalSlot = 1, kUvSlot = 2 };

struct GpuMesh {
    GLuint vertexArray = 0, vertexBuffer = 0, indexBuffer = 0;
    GLsizei indexCount = 0;
};

class MeshCache {
public:
    MeshCache() = default;
    MeshCache(const MeshCache&) = delete;
    MeshCache& operator=(const MeshCache&) = delete;
    ~MeshCache() { clear(); }

    // The GPU copy of `mesh`, uploading it first when needed; null for an empty mesh.
    const GpuMesh* get(const Mesh& mesh);

    // Called once per frame: releases meshes that have not been drawn for `maxIdleFrames` frames.
    void endFrame(uint64_t maxIdleFrames = 180);
    void clear();

    size_t size() const { return entries_.size(); }
    uint64_t uploads() const { return uploads_; }

private:
    struct Entry {
        GpuMesh gpu;
        uint64_t revision = 0;
        size_t vertexCount = 0, indexCount = 0;
        uint64_t lastUsed = 0;
    };
    void upload(Entry& e, const Mesh& mesh, bool inPlace);
    static void release(Entry& e);

    std::unordered_map<uint64_t, Entry> entries_;  // by MeshIdentity
    uint64_t frame_ = 0;
    uint64_t uploads_ = 0;
};

}  // namespace bs::gl
