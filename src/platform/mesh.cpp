#include "platform/mesh.h"

#include <algorithm>
#include <atomic>

namespace bs {

uint64_t MeshIdentity::next() {
    // Numbers only have to differ; the theme meshes are made on several threads at once.
    static std::atomic<uint64_t> counter{0};
    return ++counter;
}

// Has to be called again after vertices change; an empty mesh gets a zero box at the origin.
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

const std::vector<MeshDetail>& Mesh::coarser() const {
    static const std::vector<MeshDetail> none;
    if (!standIns_) return none;
    StandIns& s = *standIns_;
    std::call_once(s.made, [&s] {
        if (s.make) s.list = s.make();
        // Dropping the maker frees whatever it captured.
        s.make = nullptr;
    });
    return s.list;
}

void Mesh::setCoarser(std::vector<MeshDetail> standIns) {
    standIns_ = std::make_shared<StandIns>();
    standIns_->list = std::move(standIns);
}

void Mesh::setCoarserMaker(std::function<std::vector<MeshDetail>()> make) {
    standIns_ = std::make_shared<StandIns>();
    standIns_->make = std::move(make);
}

// The first match wins, hence the coarsest-first order: with limits 20 and 60, 35 pixels picks the
// second.
const Mesh& Mesh::detailFor(float pixels) const {
    for (const MeshDetail& d : coarser())
        if (d.mesh && pixels <= d.maxPixels) return *d.mesh;
    return *this;
}

}  // namespace bs
