// Collects triangles for a mesh made in code and works out the vertex normals at the end:
// faces meeting at an angle below the smoothing group's crease angle share a smooth normal, sharper
// edges stay sharp. Shapes are written as positions only; normals never have to be hand-derived.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/mesh.h"

namespace bs::content {

struct Corner {
    Vec3 position;
    Vec2 uv;
};

class MeshBuilder {
public:
    // Starts a new smoothing group: triangles only share normals with triangles of their own group.
    // A crease of 0 gives flat facets.
    void beginGroup(float creaseDegrees);

    // Counter-clockwise seen from outside. Triangles with no area are dropped.
    void triangle(const Corner& a, const Corner& b, const Corner& c);
    void quad(const Corner& a, const Corner& b, const Corner& c, const Corner& d);

    // A surface over a (columns x rows) parameter grid, u and v in [0, 1]; with u growing along the
    // first direction and v along the second, the outside is on the side of d/du x d/dv.
    void surface(int columns, int rows, const std::function<Vec3(float u, float v)>& at, bool flip = false);

    // A flat polygon (convex or not, no holes), its corners counter-clockwise seen from outside.
    void polygon(const std::vector<Vec3>& corners);

    // Moves, then scales every point added so far.
    void transform(const std::function<Vec3(const Vec3&)>& f);

    // Scales and moves every point uniformly so the shape fits a unit-diameter bound centred at the
    // origin: y within [-0.5, 0.5] and no point further than 0.5 from the y axis, touching the tighter.
    void fitUnitBound();

    size_t triangleCount() const { return triangles_.size(); }

    // Welds equal vertices, computes normals and bounds. The mesh's revision is 0.
    MeshPtr build(const std::string& name) const;

private:
    struct Triangle {
        Corner c[3];
        int group;
    };
    std::vector<Triangle> triangles_;
    std::vector<float> creaseCos_{1.0f};  // per group
    int group_ = 0;
};

// Ear-clipping triangulation of a simple polygon given counter-clockwise in 2D; returns index triples.
std::vector<int> triangulatePolygon(const std::vector<Vec2>& points);

}  // namespace bs::content
