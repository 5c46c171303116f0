// The corner and vertex lookups of MeshBuilder::build.
#include "content/mesh_welding.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace bs::content {

CornerNeighbours::CornerNeighbours(size_t corners) : cells_(corners), points_(corners) {
    entries_.reserve(corners);
}

// Cells many weld distances wide, small against the gaps between a mesh's distinct points.
CornerNeighbours::CellIndex CornerNeighbours::cellOf(const Vec3& p) {
    const auto at = [](float v) { return int64_t(std::floor(v / (16 * kWeldDistance))); };
    return {at(p.x), at(p.y), at(p.z)};
}

// Cells whose keys collide share one list; their corners are told apart by distance like any other.
uint64_t CornerNeighbours::cellKey(const CellIndex& c) {
    return (uint64_t(c.x) * 0x9E3779B97F4A7C15ull) ^ (uint64_t(c.y) * 0xC2B2AE3D27D4EB4Full) ^
           (uint64_t(c.z) * 0x165667B19E3779F9ull);
}

void CornerNeighbours::add(const Vec3& corner, int triangle) {
    const uint32_t entry = uint32_t(entries_.size());
    entries_.push_back({corner, triangle, kNone});
    bool added = false;
    const uint32_t cell = cells_.add(cellKey(cellOf(corner)), added);
    if (added) {
        cellFirst_.push_back(entry);
        cellLast_.push_back(entry);
    } else {
        entries_[cellLast_[cell]].next = entry;
        cellLast_[cell] = entry;
    }
}

std::span<const int> CornerNeighbours::near(const Vec3& point) {
    // Keyed by the coordinates' bits (std::bit_cast is missing from the browser build's library).
    PointKey key;
    static_assert(sizeof key == sizeof point);
    std::memcpy(&key, &point, sizeof key);
    bool added = false;
    const uint32_t n = points_.add(key, added);
    if (added) {
        const uint32_t start = uint32_t(lists_.size());
        // Only the cells a point within the weld distance can lie in: almost always just one.
        const CellIndex lo = cellOf(point - Vec3{kWeldDistance, kWeldDistance, kWeldDistance});
        const CellIndex hi = cellOf(point + Vec3{kWeldDistance, kWeldDistance, kWeldDistance});
        for (int64_t x = lo.x; x <= hi.x; ++x)
            for (int64_t y = lo.y; y <= hi.y; ++y)
                for (int64_t z = lo.z; z <= hi.z; ++z) {
                    const uint32_t cell = cells_.find(cellKey({x, y, z}));
                    if (cell == kNone) continue;
                    for (uint32_t e = cellFirst_[cell]; e != kNone; e = entries_[e].next) {
                        const Entry& entry = entries_[e];
                        if (!(length(entry.position - point) < kWeldDistance)) continue;
                        if (std::find(lists_.begin() + start, lists_.end(), entry.triangle) == lists_.end())
                            lists_.push_back(entry.triangle);
                    }
                }
        pointStart_.push_back(start);
        pointCount_.push_back(uint32_t(lists_.size()) - start);
    }
    return {lists_.data() + pointStart_[n], pointCount_[n]};
}

}  // namespace bs::content
