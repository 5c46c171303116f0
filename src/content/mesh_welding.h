// The lookups behind MeshBuilder::build: which triangles meet at a point (for smooth normals) and
// which corners are one vertex (welding). Flat open-addressed tables instead of node-based hash
// maps, as a launch builds a few hundred thousand corners; every list keeps the order its entries
// were added in, so the normals sum their faces, and the vertices are numbered, alike on every run.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/math.h"

namespace bs::content {

// Corners closer than this are one point.
inline constexpr float kWeldDistance = 1e-4f;

// Numbers distinct keys 0, 1, 2, ... in the order they are first added. `Hash` is a functor whose
// result is used in full, so it must mix its bits well.
template <class Key, class Hash>
class FlatNumbering {
public:
    static constexpr uint32_t kNone = ~0u;

    explicit FlatNumbering(size_t expected) { resize(expected); }

    // The key's number; `added` when it was new.
    uint32_t add(const Key& key, bool& added) {
        if (2 * (keys_.size() + 1) > slots_.size()) resize(keys_.size() + 1);
        uint32_t& slot = slots_[slotOf(key)];
        added = slot == kNone;
        if (added) {
            slot = uint32_t(keys_.size());
            keys_.push_back(key);
        }
        return slot;
    }
    // The key's number, or kNone.
    uint32_t find(const Key& key) const { return slots_[slotOf(key)]; }
    size_t size() const { return keys_.size(); }

private:
    // The slot that holds the key, or the free one where it belongs.
    size_t slotOf(const Key& key) const {
        for (size_t i = size_t(Hash{}(key)) & mask_;; i = (i + 1) & mask_)
            if (slots_[i] == kNone || keys_[slots_[i]] == key) return i;
    }
    // Room for `count` keys with the table at most half full.
    void resize(size_t count) {
        size_t size = 16;
        while (size < 2 * count) size *= 2;
        if (size <= slots_.size()) return;
        slots_.assign(size, kNone);
        mask_ = size - 1;
        keys_.reserve(count);
        for (uint32_t n = 0; n < keys_.size(); ++n) {
            size_t i = size_t(Hash{}(keys_[n])) & mask_;
            while (slots_[i] != kNone) i = (i + 1) & mask_;
            slots_[i] = n;
        }
    }

    std::vector<uint32_t> slots_;  // key numbers, kNone where free
    size_t mask_ = 0;
    std::vector<Key> keys_;        // by number
};

// Spreads the bits of a 64-bit value over all of its bits (the finaliser of MurmurHash3).
inline uint64_t mixBits(uint64_t h) {
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDull;
    h ^= h >> 33;
    h *= 0xC4CEB9FE1A85EC53ull;
    return h ^ (h >> 33);
}

// The triangles that have a corner within kWeldDistance of a point, for every corner of a mesh.
class CornerNeighbours {
public:
    explicit CornerNeighbours(size_t corners);

    // Every corner first, each with the triangle it belongs to.
    void add(const Vec3& corner, int triangle);

    // Each such triangle once, in the order met: the cells round the point in x, y, z order and the
    // corners of a cell in the order added. Worked out once per distinct point; the span holds
    // until the next call.
    std::span<const int> near(const Vec3& point);

private:
    struct CellIndex {
        int64_t x, y, z;
    };
    struct CellKeyHash {
        uint64_t operator()(uint64_t key) const { return mixBits(key); }
    };
    struct PointKey {
        uint32_t x, y, z;  // the bits of the coordinates
        bool operator==(const PointKey&) const = default;
    };
    struct PointKeyHash {
        uint64_t operator()(const PointKey& p) const { return mixBits((uint64_t(p.x) << 32 | p.y) ^ mixBits(p.z)); }
    };
    struct Entry {
        Vec3 position;
        int triangle;
        uint32_t next;  // the next corner of the same cell key, kNone at the end
    };
    static constexpr uint32_t kNone = ~0u;

    static CellIndex cellOf(const Vec3& p);
    static uint64_t cellKey(const CellIndex& c);

    FlatNumbering<uint64_t, CellKeyHash> cells_;
    std::vector<uint32_t> cellFirst_, cellLast_;  // by cell number: its first and last corner
    std::vector<Entry> entries_;
    FlatNumbering<PointKey, PointKeyHash> points_;
    std::vector<uint32_t> pointStart_, pointCount_;  // by point number: its stretch of lists_
    std::vector<int> lists_;
};

// Numbers the distinct vertices of a mesh, each given as its quantised position, normal and uv.
struct WeldKeyHash {
    uint64_t operator()(const std::array<int32_t, 8>& k) const {
        uint64_t h = 1469598103934665603ull;
        for (int32_t v : k) h = (h ^ uint32_t(v)) * 1099511628211ull;
        return mixBits(h);
    }
};
using VertexWelder = FlatNumbering<std::array<int32_t, 8>, WeldKeyHash>;

}  // namespace bs::content
