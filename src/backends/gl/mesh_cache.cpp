// Uploading meshes to vertex and index buffers and keeping them while they are drawn.
#include "backends/gl/mesh_cache.h"

#include <cstddef>

namespace bs::gl {

// The attribute offsets rest on this layout: position 3, normal 3 and uv 2 floats, with no padding
// between vertices.
static_assert(sizeof(MeshVertex) == 8 * sizeof(float), "MeshVertex is uploaded as 8 packed floats");

// The pointer leads into the map's own entry. Adding other meshes does not move it, but it dangles
// once endFrame() or clear() erases that entry.
const GpuMesh* MeshCache::get(const Mesh& mesh) {
    if (mesh.vertices.empty() || mesh.indices.empty()) return nullptr;
    auto [it, added] = entries_.try_emplace(mesh.id.value());
    Entry& e = it->second;
    if (added) {
        upload(e, mesh, false);
    } else if (e.revision != mesh.revision) {
        // Equal counts let the new data overwrite the old storage; going from 100 to 120 vertices
        // needs new buffers, because glBufferSubData cannot grow one.
        const bool sameSizes = e.vertexCount == mesh.vertices.size() && e.indexCount == mesh.indices.size();
        upload(e, mesh, sameSizes);
    }
    // Stamped on a cache hit too, or endFrame() would drop a mesh that is drawn every frame but
    // never changes.
    e.lastUsed = frame_;
    return &e.gpu;
}

void MeshCache::upload(Entry& e, const Mesh& mesh, bool inPlace) {
    ++uploads_;
    const auto vertexBytes = GLsizeiptr(mesh.vertices.size() * sizeof(MeshVertex));
    const auto indexBytes = GLsizeiptr(mesh.indices.size() * sizeof(uint32_t));
    if (inPlace && e.gpu.vertexArray) {
        // The vertex array remembers its index buffer, so binding it also selects the target of
        // the index update. GL_ARRAY_BUFFER is not part of that state and is bound by hand.
        glBindVertexArray(e.gpu.vertexArray);
        glBindBuffer(GL_ARRAY_BUFFER, e.gpu.vertexBuffer);
        glBufferSubData(GL_ARRAY_BUFFER, 0, vertexBytes, mesh.vertices.data());
        glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, indexBytes, mesh.indices.data());
    } else {
        if (e.gpu.vertexArray) release(e);
        glGenVertexArrays(1, &e.gpu.vertexArray);
        glGenBuffers(1, &e.gpu.vertexBuffer);
        glGenBuffers(1, &e.gpu.indexBuffer);
        glBindVertexArray(e.gpu.vertexArray);
        // Geometry that changes every frame gets a buffer the driver expects to be rewritten.
        const GLenum usage = mesh.revision > 0 ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW;
        glBindBuffer(GL_ARRAY_BUFFER, e.gpu.vertexBuffer);
        glBufferData(GL_ARRAY_BUFFER, vertexBytes, mesh.vertices.data(), usage);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, e.gpu.indexBuffer);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, indexBytes, mesh.indices.data(), usage);
        const auto stride = GLsizei(sizeof(MeshVertex));
        glEnableVertexAttribArray(kPositionSlot);
        glVertexAttribPointer(kPositionSlot, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offsetof(MeshVertex, position)));
        glEnableVertexAttribArray(kNormalSlot);
        glVertexAttribPointer(kNormalSlot, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offsetof(MeshVertex, normal)));
        glEnableVertexAttribArray(kUvSlot);
        glVertexAttribPointer(kUvSlot, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(MeshVertex, uv)));
    }
    // Unbound so that a later index buffer binding cannot replace the one recorded here.
    glBindVertexArray(0);
    e.gpu.indexCount = GLsizei(mesh.indices.size());
    e.revision = mesh.revision;
    e.vertexCount = mesh.vertices.size();
    e.indexCount = mesh.indices.size();
}

void MeshCache::release(Entry& e) {
    if (e.gpu.vertexArray) glDeleteVertexArrays(1, &e.gpu.vertexArray);
    if (e.gpu.vertexBuffer) glDeleteBuffers(1, &e.gpu.vertexBuffer);
    if (e.gpu.indexBuffer) glDeleteBuffers(1, &e.gpu.indexBuffer);
    // Zeroed names make a second release of the same entry delete nothing.
    e.gpu = {};
}

void MeshCache::endFrame(uint64_t maxIdleFrames) {
    for (auto it = entries_.begin(); it != entries_.end();) {
        // With the limit at 180, a mesh last drawn in frame 10 stays through frame 190 and goes at
        // the end of frame 191. lastUsed is never ahead of frame_, so the unsigned difference
        // cannot wrap.
        if (frame_ - it->second.lastUsed > maxIdleFrames) {
            release(it->second);
            // erase() returns the next entry, so this branch must not advance the iterator again.
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
    ++frame_;
}

// Also run by the destructor, so the GL context must still be current when the cache is destroyed.
void MeshCache::clear() {
    for (auto& [mesh, e] : entries_) release(e);
    entries_.clear();
}

}  // namespace bs::gl
