// Building blocks for the theme meshes: solids of revolution, extrusions, polyhedra and tube walls,
// all written into a MeshBuilder, which works out the normals.
#pragma once

#include <functional>
#include <vector>

#include "content/mesh_builder.h"

namespace bs::content {

// A solid of revolution about the y axis. `profile` holds (radius, height) pairs traced from the
// bottom of the shape up over its outside; radius 0 at either end closes the shape.
void addLathe(MeshBuilder& b, const std::vector<Vec2>& profile, int segments, float creaseDegrees);

// A prism from an outline in the xy plane (counter-clockwise seen from +z), `depth` deep along z,
// centred on z = 0, with rounded edges of radius `bevel` (0 for sharp).
void addExtrusion(MeshBuilder& b, const std::vector<Vec2>& outline, float depth, float bevel);

// A convex polyhedron with flat faces; each face lists corner indices in any winding.
void addConvexPolyhedron(MeshBuilder& b, const std::vector<Vec3>& corners, const std::vector<std::vector<int>>& faces);

// A ring lying in the xy plane: `major` from the centre to the middle of the tube, tube radius `minor`.
void addTorus(MeshBuilder& b, float major, float minor, int segments, int sides);

// A closed glass tube standing on y = 0, open at the top.
struct TubeShape {
    float height = 4.25f;
    float wall = 0.05f;
    // Distance from the axis of the outside wall at angle phi (radians; 0 faces +z, pi/2 faces +x)
    // and relative height t in [0, 1].
    std::function<float(float phi, float t)> radius;
    std::function<float(float t)> twist;  // radians turned at relative height t; null for none
    int columns = 48;                    // samples around; a multiple of the corner count
    int rows = 1;                        // samples up the wall; more where it bends or twists
    float rimWidth = 0, rimHeight = 0;   // a lip around the top, 0 for none
    float bottomFillet = 0;              // radius of the rounded edge round the base, 0 for sharp
};
void addTube(MeshBuilder& b, const TubeShape& shape);

// Distance from the centre to a regular polygon's outline at angle phi, for a polygon with the
// given inradius whose flat sides face phi = 0, 2 pi / sides, ...
float polygonRadius(int sides, float inradius, float phi);

}  // namespace bs::content
