#include "platform/mesh.h"

#include <algorithm>
#include <atomic>

namespace bs {

uint64_t MeshIdentity::next() {
    // Numbers only have to differ; the theme meshes are made on several threads at once.
    static std::atomic<uint64_t> counter{0};
    return ++counter;
}

void Mesh::computeBounds() {
    if (vertices.empty()) {
        boundsMin = boundsMax = {};
        return;
    }
    boundsMin = boundsMax = vertices.front().position;
    for (const MeshVertex& v : vertices) {
        boundsMin = {std::min(boundsMin.x, v.position.x), std::min(boundsMin.y, v.position.y),
                     std::min(boundsMin.z, v.position.z)};
        boundsMax = {std::max(boundsMax.x, v.position.x), std::max(boundsMax.y, v.position.y),
                     std::max(boundsMax.z, v.position.z)};
    }
}

const Mesh& Mesh::detailFor(float pixels) const {
    for (const MeshDetail& d : coarser)
        if (d.mesh && pixels <= d.maxPixels) return *d.mesh;
    return *this;
}

}  // namespace bs
