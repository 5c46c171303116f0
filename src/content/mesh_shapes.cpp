// Solids of revolution, extrusions, polyhedra and tube walls for the theme meshes.
#include "content/mesh_shapes.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace bs::content {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// The normal on the right of the direction of travel, which is outside for a counter-clockwise
// outline: the edge from (0,0) to (1,0) gives (0,-1). Repeated points give a zero vector.
Vec2 outwardNormal(const Vec2& a, const Vec2& b) {
    const float dx = b.x - a.x, dy = b.y - a.y, l = std::hypot(dx, dy);
    return l > 0 ? Vec2{dy / l, -dx / l} : Vec2{};
}

// Per-corner offset direction that moves both neighbouring edges by one unit.
std::vector<Vec2> miterDirections(const std::vector<Vec2>& outline) {
    const size_t n = outline.size();
    std::vector<Vec2> miters(n);
    for (size_t i = 0; i < n; ++i) {
        const Vec2 n1 = outwardNormal(outline[(i + n - 1) % n], outline[i]);
        const Vec2 n2 = outwardNormal(outline[i], outline[(i + 1) % n]);
        Vec2 m{n1.x + n2.x, n1.y + n2.y};
        const float l = std::hypot(m.x, m.y);
        // The two normals cancel where the outline doubles back on itself, so there is no middle
        // direction to use.
        if (l < 1e-6f) { miters[i] = n1; continue; }
        m = {m.x / l, m.y / l};
        // Dividing by the cosine of half the turn makes the offset long enough to move both edges
        // by one unit: a square corner gives (1,1), not (0.71,0.71). The floor of 0.25 limits the
        // length to 4 at very sharp corners.
        const float c = std::max(m.x * n1.x + m.y * n1.y, 0.25f);
        miters[i] = {m.x / c, m.y / c};
    }
    return miters;
}

// One row of a tube wall. Scaling by k keeps the cross-section's shape, while add moves the wall
// by the same distance at every angle.
struct WallSample {
    float k;    // multiplies the cross-section radius
    float y;    // height
    float add;  // added to the radius (the lip)
};

}  // namespace

// Turns the profile, x as radius and y as height, round the y axis. The profile must run from
// bottom to top for the faces to point outwards.
void addLathe(MeshBuilder& b, const std::vector<Vec2>& profile, int segments, float creaseDegrees) {
    if (profile.size() < 2) return;
    b.beginGroup(creaseDegrees);
    const int rows = int(profile.size()) - 1;
    b.surface(segments, rows, [&](float u, float v) {
        // Rounding recovers the exact row index from v, so the profile's own points are used and
        // none in between.
        const Vec2 p = profile[size_t(std::lround(v * float(rows)))];
        const float phi = 2 * kPi * u;
        return Vec3{p.x * std::sin(phi), p.y, p.x * std::cos(phi)};
    });
}

// Expects a counter-clockwise outline, and a bevel of no more than half the depth, or the rings
// would pass each other. The sides are stacked rings from -z to +z, closed by two flat caps.
void addExtrusion(MeshBuilder& b, const std::vector<Vec2>& outline, float depth, float bevel) {
    const std::vector<Vec2> miters = miterDirections(outline);
    constexpr int kBevelSteps = 4;
    struct Ring {
        float inset, z;
    };
    std::vector<Ring> rings;
    const float half = depth * 0.5f;
    if (bevel > 0) {
        for (int k = 0; k <= kBevelSteps; ++k) {
            const float a = float(k) / kBevelSteps * kPi * 0.5f;
            // A quarter circle from the cap's edge to the side: with depth 1 and bevel 0.1 it
            // starts 0.1 inside the outline at z = -0.5 and reaches the full outline at z = -0.4.
            rings.push_back({bevel * (1 - std::sin(a)), -half + bevel * (1 - std::cos(a))});
        }
        for (int k = kBevelSteps; k >= 0; --k) {
            const float a = float(k) / kBevelSteps * kPi * 0.5f;
            rings.push_back({bevel * (1 - std::sin(a)), half - bevel * (1 - std::cos(a))});
        }
    } else {
        rings = {{0, -half}, {0, half}};
    }
    // The index wraps round, so the last column lands on corner 0 again and closes the side.
    const auto point = [&](size_t i, const Ring& r) {
        const Vec2 p = outline[i % outline.size()];
        const Vec2 m = miters[i % outline.size()];
        return Vec3{p.x - m.x * r.inset, p.y - m.y * r.inset, r.z};
    };
    const int columns = int(outline.size()), rows = int(rings.size()) - 1;
    // The bevel turns by 22.5 degrees a step, below this crease, and shades as a curve; the
    // right-angled corners of an outline stay sharp.
    b.beginGroup(40);
    b.surface(columns, rows, [&](float u, float v) {
        return point(size_t(std::lround(u * float(columns))), rings[size_t(std::lround(v * float(rows)))]);
    });
    std::vector<Vec3> front, back;
    for (size_t i = 0; i < outline.size(); ++i) {
        // The cap at -z is seen from behind, so its corners run in reverse to face outwards.
        front.push_back(point(outline.size() - 1 - i, rings.front()));
        back.push_back(point(i, rings.back()));
    }
    b.beginGroup(0);
    b.polygon(front);
    b.polygon(back);
}

// Each face must list its corners in order round its edge, but either direction will do, since the
// winding is corrected below.
void addConvexPolyhedron(MeshBuilder& b, const std::vector<Vec3>& corners, const std::vector<std::vector<int>>& faces) {
    Vec3 centroid{};
    for (const Vec3& c : corners) centroid += c;
    centroid = centroid / float(corners.size());
    b.beginGroup(0);
    for (const auto& face : faces) {
        std::vector<Vec3> points;
        Vec3 centre{}, normal{};
        for (int i : face) points.push_back(corners[size_t(i)]);
        for (size_t i = 0; i < points.size(); ++i) {
            centre += points[i];
            normal += cross(points[i] - centroid, points[(i + 1) % points.size()] - centroid);
        }
        centre = centre / float(points.size());
        // In a convex shape the centroid lies inside, so a normal pointing back towards it means
        // the face was listed the wrong way round.
        if (dot(normal, centre - centroid) < 0) std::reverse(points.begin(), points.end());
        b.polygon(points);
    }
}

// The ring lies in the xy plane around the z axis. The surface shades smoothly as long as a step
// round the tube or the ring stays under 60 degrees.
void addTorus(MeshBuilder& b, float major, float minor, int segments, int sides) {
    b.beginGroup(60);
    b.surface(segments, sides, [&](float u, float v) {
        const float phi = 2 * kPi * u, theta = 2 * kPi * v;
        const float ring = major + minor * std::cos(theta);
        return Vec3{ring * std::cos(phi), ring * std::sin(phi), minor * std::sin(theta)};
    });
}

// Distance from the centre to the edge of a regular polygon with a flat side's middle at phi = 0.
// For 4 sides and inradius 1 it gives 1 at 0 degrees and 1.414 at 45, the corner.
float polygonRadius(int sides, float inradius, float phi) {
    const float sector = 2 * kPi / float(sides);
    float local = std::fmod(phi + sector * 0.5f, sector);
    // fmod keeps the sign of its first argument, so negative angles are shifted into the sector.
    if (local < 0) local += sector;
    return inradius / std::cos(local - sector * 0.5f);
}

void addTube(MeshBuilder& b, const TubeShape& shape) {
    const float h = shape.height;
    const auto twistAt = [&](float t) { return shape.twist ? shape.twist(t) : 0.0f; };
    // The inner wall is the outer cross-section scaled in, which for a regular polygon is exactly
    // the wall offset.
    const auto innerScale = [&](float t) { return 1 - shape.wall / shape.radius(0, t); };

    std::vector<WallSample> outer, inner;
    const float fillet = shape.bottomFillet;
    if (fillet > 0) {
        constexpr int kFilletRows = 6;
        const float innerFillet = std::max(fillet - shape.wall, 0.0f);
        // Stops one step short of the full quarter circle, because the straight part below starts
        // with that row.
        for (int j = 0; j < kFilletRows; ++j) {
            const float a = -kPi * 0.5f + kPi * 0.5f * float(j) / kFilletRows;
            outer.push_back({1, fillet * (1 + std::sin(a)), -fillet * (1 - std::cos(a))});
            inner.push_back({1, shape.wall + innerFillet * (1 + std::sin(a)), -innerFillet * (1 - std::cos(a))});
        }
    }
    const float lipStart = h - shape.rimHeight;
    for (int j = 0; j <= shape.rows; ++j) {
        const float y = fillet + (lipStart - fillet) * float(j) / float(shape.rows);
        outer.push_back({1, y, 0});
    }
    if (shape.rimHeight > 0) {
        constexpr int kLipRows = 8;
        for (int j = 1; j <= kLipRows; ++j) {
            // Half a circle from the foot of the lip to the top, bulging by rimWidth halfway up.
            // It starts at 1 because the straight wall already ended on row 0.
            const float a = -kPi * 0.5f + kPi * float(j) / kLipRows;
            outer.push_back({1, h - shape.rimHeight * 0.5f * (1 - std::sin(a)), shape.rimWidth * std::cos(a)});
        }
        // The cosine of a rounded quarter turn is not exactly zero, so the top row is set back to
        // the plain radius.
        outer.back().add = 0;
    }
    // Equals wall + innerFillet, the height at which the inner fillet ends, or the floor's height
    // if there is no fillet.
    const float innerStart = std::max(fillet, shape.wall);
    for (int j = 0; j <= shape.rows; ++j)
        inner.push_back({1, innerStart + (h - innerStart) * float(j) / float(shape.rows), 0});

    const auto wallPoint = [&](float phi, const WallSample& s, bool isInner) {
        const float t = std::clamp(s.y / h, 0.0f, 1.0f);
        const float r = shape.radius(phi, t) * s.k * (isInner ? innerScale(t) : 1.0f) + s.add;
        // The radius is looked up at the angle before the twist, so the whole cross-section turns
        // with height and keeps its shape.
        const float turned = phi + twistAt(t);
        return Vec3{r * std::sin(turned), s.y, r * std::cos(turned)};
    };
    // The inner wall is built from the same kind of rows but flipped, so it faces the axis.
    const auto wall = [&](const std::vector<WallSample>& samples, bool isInner) {
        const int rows = int(samples.size()) - 1;
        b.beginGroup(35);
        b.surface(shape.columns, rows, [&](float u, float v) {
            return wallPoint(2 * kPi * u, samples[size_t(std::lround(v * float(rows)))], isInner);
        }, isInner);
    };
    wall(outer, false);
    wall(inner, true);

    // The top edge of the glass, joining the outside to the inside.
    b.beginGroup(0);
    b.surface(shape.columns, 1, [&](float u, float v) {
        const float phi = 2 * kPi * u;
        return lerp(wallPoint(phi, outer.back(), false), wallPoint(phi, inner.back(), true), v);
    });
    {
        std::vector<Vec3> base, floor;
        for (int i = 0; i < shape.columns; ++i) {
            const float phi = 2 * kPi * float(i) / float(shape.columns);
            base.push_back(wallPoint(phi, outer.front(), false));
            floor.push_back(wallPoint(phi, inner.front(), true));
        }
        // With growing phi the points run counter-clockwise seen from above. That suits the floor
        // inside the tube, while the base has to face down.
        std::reverse(base.begin(), base.end());
        b.polygon(base);
        b.polygon(floor);
    }
}

}  // namespace bs::content
