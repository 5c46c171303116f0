// Normals from creases, vertex welding and polygon triangulation for meshes made in code.
#include "content/mesh_builder.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "content/mesh_welding.h"

namespace bs::content {
namespace {

// The length of this vector is twice the triangle's area, so adding up several of them weights
// each face by its size. It points to the side from which a, b, c run counter-clockwise.
Vec3 areaNormal(const Vec3& a, const Vec3& b, const Vec3& c) { return cross(b - a, c - a); }

// Twice the signed area of o, a, b: positive for a left turn, negative for a right turn, zero on a
// line. (0,0), (1,0), (0,1) gives 1.
float cross2(const Vec2& o, const Vec2& a, const Vec2& b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// Expects a, b, c counter-clockwise. Points on an edge count as inside, so a corner that merely
// touches a candidate ear still blocks it.
bool insideTriangle(const Vec2& p, const Vec2& a, const Vec2& b, const Vec2& c) {
    return cross2(a, b, p) >= 0 && cross2(b, c, p) >= 0 && cross2(c, a, p) >= 0;
}

}  // namespace

// Keeps the cosine so that build can compare it straight with a dot product: 60 degrees is stored
// as 0.5, and a larger dot means a smaller angle. Triangles added before the first call belong to
// group 0, whose cosine of 1 makes them flat.
void MeshBuilder::beginGroup(float creaseDegrees) {
    creaseCos_.push_back(std::cos(creaseDegrees * std::numbers::pi_v<float> / 180.0f));
    group_ = int(creaseCos_.size()) - 1;
}

void MeshBuilder::triangle(const Corner& a, const Corner& b, const Corner& c) {
    // A triangle without area has no direction for its normal. Dropping it here lets callers
    // collapse an edge of a grid to a point, as a lathe profile does where it meets the axis.
    if (length(areaNormal(a.position, b.position, c.position)) < 1e-9f) return;
    triangles_.push_back({{a, b, c}, group_});
}

void MeshBuilder::quad(const Corner& a, const Corner& b, const Corner& c, const Corner& d) {
    triangle(a, b, c);
    triangle(a, c, d);
}

// Samples the whole grid first, so neighbouring cells share exactly the same positions. On a
// closed surface the first and last columns are sampled separately and differ in u, which keeps
// their vertices apart in build and lets the texture run up to the seam.
void MeshBuilder::surface(int columns, int rows, const std::function<Vec3(float, float)>& at, bool flip) {
    std::vector<Corner> grid;
    grid.reserve(size_t(columns + 1) * (rows + 1));
    for (int j = 0; j <= rows; ++j)
        for (int i = 0; i <= columns; ++i) {
            const float u = float(i) / float(columns), v = float(j) / float(rows);
            grid.push_back({at(u, v), {u, v}});
        }
    // The grid is stored row by row with one more point than cells: with 4 columns, corner(1, 2)
    // is entry 2 * 5 + 1 = 11.
    const auto corner = [&](int i, int j) -> const Corner& { return grid[size_t(j) * (columns + 1) + i]; };
    for (int j = 0; j < rows; ++j)
        for (int i = 0; i < columns; ++i) {
            const Corner &a = corner(i, j), &b = corner(i + 1, j), &c = corner(i + 1, j + 1), &d = corner(i, j + 1);
            // Split along the shorter diagonal so bent quads keep their shape.
            const bool alt = length(b.position - d.position) < length(a.position - c.position);
            if (!flip) {
                if (alt) { triangle(a, b, d); triangle(b, c, d); } else quad(a, b, c, d);
            } else {
                if (alt) { triangle(a, d, b); triangle(b, d, c); } else quad(a, d, c, b);
            }
        }
}

void MeshBuilder::polygon(const std::vector<Vec3>& corners) {
    if (corners.size() < 3) return;
    // Project onto the polygon's own plane to triangulate in 2D.
    Vec3 n{};
    // Summing the cross products round the closed loop gives twice the polygon's area vector
    // wherever the origin lies. It also holds for concave outlines, where the turn at a single
    // corner could point the wrong way.
    for (size_t i = 0; i < corners.size(); ++i) n += cross(corners[i], corners[(i + 1) % corners.size()]);
    n = normalize(n);
    // A helper parallel to the normal would make the cross product vanish, so a nearly vertical
    // normal uses the x axis instead.
    const Vec3 helper = std::fabs(n.y) < 0.9f ? Vec3{0, 1, 0} : Vec3{1, 0, 0};
    // ex, ey and n form a right-handed frame, so a counter-clockwise outline stays
    // counter-clockwise in 2D, as triangulatePolygon needs.
    const Vec3 ex = normalize(cross(helper, n)), ey = cross(n, ex);
    std::vector<Vec2> flat;
    for (const Vec3& p : corners) flat.push_back({dot(p, ex), dot(p, ey)});
    Vec2 lo = flat[0], hi = flat[0];
    for (const Vec2& p : flat) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    const auto uv = [&](size_t i) {
        // Stretches the outline's bounding box to 0..1 on both axes; the lower limit avoids
        // dividing by zero for an outline with no extent.
        return Vec2{(flat[i].x - lo.x) / std::max(hi.x - lo.x, 1e-6f), (flat[i].y - lo.y) / std::max(hi.y - lo.y, 1e-6f)};
    };
    const std::vector<int> tris = triangulatePolygon(flat);
    for (size_t t = 0; t + 2 < tris.size(); t += 3)
        triangle({corners[tris[t]], uv(tris[t])}, {corners[tris[t + 1]], uv(tris[t + 1])},
                 {corners[tris[t + 2]], uv(tris[t + 2])});
}

// Changes positions only; texture coordinates and groups stay. A function that mirrors the shape
// would reverse the winding and turn the faces inside out.
void MeshBuilder::transform(const std::function<Vec3(const Vec3&)>& f) {
    for (Triangle& t : triangles_)
        for (Corner& c : t.c) c.position = f(c.position);
}

void MeshBuilder::fitUnitBound() {
    if (triangles_.empty()) return;
    Vec3 lo = triangles_[0].c[0].position, hi = lo;
    for (const Triangle& t : triangles_)
        for (const Corner& c : t.c) {
            lo = {std::min(lo.x, c.position.x), std::min(lo.y, c.position.y), std::min(lo.z, c.position.z)};
            hi = {std::max(hi.x, c.position.x), std::max(hi.y, c.position.y), std::max(hi.z, c.position.z)};
        }
    const Vec3 centre = (lo + hi) * 0.5f;
    float radius = 0;
    for (const Triangle& t : triangles_)
        for (const Corner& c : t.c)
            radius = std::max(radius, std::hypot(c.position.x - centre.x, c.position.z - centre.z));
    const float height = hi.y - lo.y;
    // The smaller factor wins so that both limits hold. Radius 2 and height 2 give 0.25 and 0.5,
    // so the shape is scaled by 0.25 and ends up 0.5 high. The huge value means no limit from a
    // dimension that is zero.
    const float scale = std::min(radius > 0 ? 0.5f / radius : 1e9f, height > 0 ? 1.0f / height : 1e9f);
    transform([&](const Vec3& p) { return (p - centre) * scale; });
}

// Works in two passes, because a corner's normal needs the faces around it: the first records each
// face's normal and which faces touch each position, the second computes the corner normals and
// welds equal corners.
MeshPtr MeshBuilder::build(const std::string& name) const {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = name;

    const size_t corners = 3 * triangles_.size();
    std::vector<Vec3> faceArea(triangles_.size()), faceUnit(triangles_.size());
    CornerNeighbours neighbours(corners);
    for (size_t t = 0; t < triangles_.size(); ++t) {
        const Triangle& tri = triangles_[t];
        faceArea[t] = areaNormal(tri.c[0].position, tri.c[1].position, tri.c[2].position);
        faceUnit[t] = normalize(faceArea[t]);
        for (const Corner& c : tri.c) neighbours.add(c.position, int(t));
    }

    const auto quantise = [](float v, float step) { return int32_t(std::lround(v / step)); };
    VertexWelder welder(corners);
    // Each vertex is the corner it was first met at, with that corner's normal; they are written
    // once all are known, into storage of the exact size.
    std::vector<const Corner*> firstCorner;
    std::vector<Vec3> firstNormal;
    mesh->indices.reserve(corners);
    for (size_t t = 0; t < triangles_.size(); ++t) {
        const Triangle& tri = triangles_[t];
        const float creaseCos = creaseCos_[size_t(tri.group)];
        for (const Corner& c : tri.c) {
            // The faces of the corner's smoothing group that meet it at less than the crease angle.
            Vec3 n{};
            for (const int other : neighbours.near(c.position)) {
                if (triangles_[size_t(other)].group != tri.group) continue;
                // The angle is tested with unit normals, but the sum uses the area normals, so
                // large faces count for more. The small slack keeps coplanar faces together in a
                // flat group, where rounding can put the dot product just below 1.
                if (dot(faceUnit[size_t(other)], faceUnit[t]) >= creaseCos - 1e-6f) n += faceArea[size_t(other)];
            }
            n = normalize(n);
            // Where opposing faces cancel out, the face's own normal stands in.
            if (length(n) < 0.5f) n = faceUnit[t];
            // Corners weld only if position, normal and texture coordinates all round to the same
            // steps. A sharp edge or a texture seam therefore keeps separate vertices at one
            // position.
            const std::array<int32_t, 8> key{quantise(c.position.x, 1e-5f), quantise(c.position.y, 1e-5f),
                                             quantise(c.position.z, 1e-5f), quantise(n.x, 1e-3f),
                                             quantise(n.y, 1e-3f),          quantise(n.z, 1e-3f),
                                             quantise(c.uv.x, 1e-4f),       quantise(c.uv.y, 1e-4f)};
            bool added = false;
            mesh->indices.push_back(welder.add(key, added));
            if (added) {
                // The pointers stay valid because build does not change triangles_. Entry v
                // becomes vertex v, so both lists must grow exactly when the welder adds a key.
                firstCorner.push_back(&c);
                firstNormal.push_back(n);
            }
        }
    }
    mesh->vertices.reserve(firstCorner.size());
    for (size_t v = 0; v < firstCorner.size(); ++v)
        mesh->vertices.push_back({firstCorner[v]->position, firstNormal[v], firstCorner[v]->uv});
    mesh->computeBounds();
    return mesh;
}

std::vector<int> triangulatePolygon(const std::vector<Vec2>& points) {
    std::vector<int> result;
    std::vector<int> remaining(points.size());
    for (size_t i = 0; i < points.size(); ++i) remaining[i] = int(i);
    size_t guard = 0;
    // Each pass cuts off one corner or leaves the loop. For a square the first ear is 3, 0, 1, and
    // the remaining 1, 2, 3 closes as the fan.
    while (remaining.size() > 3 && guard++ < points.size() * points.size()) {
        bool clipped = false;
        for (size_t i = 0; i < remaining.size(); ++i) {
            const int ia = remaining[(i + remaining.size() - 1) % remaining.size()];
            const int ib = remaining[i];
            const int ic = remaining[(i + 1) % remaining.size()];
            const Vec2 &a = points[size_t(ia)], &b = points[size_t(ib)], &c = points[size_t(ic)];
            // Zero means the three points lie on a line, and cutting there would give a triangle
            // without area.
            if (cross2(a, b, c) <= 0) continue;  // reflex corner, not an ear
            bool empty = true;
            for (int other : remaining) {
                if (other == ia || other == ib || other == ic) continue;
                if (insideTriangle(points[size_t(other)], a, b, c)) {
                    empty = false;
                    break;
                }
            }
            if (!empty) continue;
            result.insert(result.end(), {ia, ib, ic});
            // Only the ear's tip goes; its two neighbours stay and are tested again in the next
            // pass.
            remaining.erase(remaining.begin() + long(i));
            clipped = true;
            break;
        }
        if (!clipped) break;  // degenerate outline: leave the rest to the fan below
    }
    // Whatever is left (the last triangle, or a degenerate remainder) closes as a fan.
    for (size_t i = 1; i + 1 < remaining.size(); ++i) result.insert(result.end(), {remaining[0], remaining[i], remaining[i + 1]});
    return result;
}

}  // namespace bs::content
