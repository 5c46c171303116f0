// The built-in meshes and materials: every theme exists, balls fit their bound, tubes hold balls,
// geometry is well formed, and the twelve ball colours are told apart at a glance.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "content/assets.h"
#include "content/bucket_layout.h"

namespace bs::content {
namespace {

class ContentAssets : public ::testing::Test {
protected:
    // GoogleTest calls this once, before the first test of the suite, so the registration is not
    // repeated for each test.
    static void SetUpTestSuite() { registerAssets(resources()); }
    // The function-local static is built on the first call and lives until the program ends, so
    // pointers into it stay usable across tests.
    static Resources& resources() {
        static Resources r;
        return r;
    }
    // Raising kThemeCount brings new themes into the loops over this list by itself; the
    // fingerprint table further down names its meshes by hand and has to be extended separately.
    static std::vector<std::string> allMeshNames() {
        std::vector<std::string> names{kFloorMesh, kWaterMesh, kTubeColliderMesh};
        for (int t = 0; t < kThemeCount; ++t) {
            names.push_back(ballThemeMeshName(t));
            names.push_back(bucketThemeMeshName(t));
        }
        return names;
    }
    // A missing mesh is recorded as a failure and null is returned: ASSERT macros need a void
    // function, so the test goes on and callers must check the pointer before using it.
    static MeshPtr mesh(const std::string& name) {
        MeshPtr m = resources().mesh(name);
        EXPECT_NE(m, nullptr) << name;
        return m;
    }
    // Every mesh a renderer may draw for `name`: the mesh and its coarser stand-ins.
    static std::vector<const Mesh*> drawnMeshes(const std::string& name) {
        // Raw pointers are enough because the shared resources keep the mesh alive after the local
        // MeshPtr is gone. An unknown name gives an empty list, so the calling loop skips it, with
        // the failure already recorded by mesh().
        std::vector<const Mesh*> all;
        if (const MeshPtr m = mesh(name)) {
            all.push_back(m.get());
            for (const MeshDetail& d : m->coarser()) all.push_back(d.mesh.get());
        }
        return all;
    }
};

float horizontalDistance(const Vec3& p) { return std::hypot(p.x, p.z); }

// Signed volume by the divergence theorem; positive when the triangles face outwards.
float volume(const Mesh& m) {
    float v = 0;
    // Each triangle spans a tetrahedron with the origin, of signed volume a.(b x c)/6: corners
    // (1,0,0), (0,1,0), (0,0,1) give 1/6. Over a closed surface the parts outside the shape
    // cancel, and reversed winding flips the sign.
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3)
        v += dot(m.vertices[m.indices[i]].position,
                 cross(m.vertices[m.indices[i + 1]].position, m.vertices[m.indices[i + 2]].position)) / 6;
    return v;
}

TEST_F(ContentAssets, NamesFollowTheThemeNumbers) {
    EXPECT_EQ(ballThemeMeshName(0), "ball_theme_0");
    EXPECT_EQ(ballThemeMeshName(11), "ball_theme_11");
    EXPECT_EQ(bucketThemeMeshName(7), "bucket_theme_7");
}

// A failed ASSERT leaves only this helper, so the caller still goes on to the next mesh.
void expectWellFormed(const Mesh& m) {
    ASSERT_FALSE(m.vertices.empty());
    ASSERT_FALSE(m.indices.empty());
    EXPECT_EQ(m.indices.size() % 3, 0u);
    // Every index is proved in range here, before the winding check below uses the indices as
    // subscripts.
    for (uint32_t i : m.indices) ASSERT_LT(i, m.vertices.size());
    for (const MeshVertex& v : m.vertices) ASSERT_NEAR(length(v.normal), 1.0f, 1e-3f);
    // Counter-clockwise seen from outside: each face agrees with its own vertex normals.
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        const MeshVertex &a = m.vertices[m.indices[i]], &b = m.vertices[m.indices[i + 1]], &c = m.vertices[m.indices[i + 2]];
        // Only the sign of the dot product matters, so neither vector is normalised. A triangle
        // with no area has a zero cross product and fails the strict comparison too.
        const Vec3 face = cross(b.position - a.position, c.position - a.position);
        ASSERT_GT(dot(face, a.normal + b.normal + c.normal), 0) << "triangle " << i / 3;
    }
    for (const MeshVertex& v : m.vertices) {
        EXPECT_GE(v.position.x, m.boundsMin.x);
        EXPECT_LE(v.position.y, m.boundsMax.y);
    }
}

TEST_F(ContentAssets, EveryMeshIsWellFormed) {
    for (const std::string& name : allMeshNames()) {
        for (const Mesh* m : drawnMeshes(name)) {
            SCOPED_TRACE(name + ", " + std::to_string(m->indices.size() / 3) + " triangles");
            EXPECT_EQ(m->name, name);
            expectWellFormed(*m);
        }
    }
}

TEST_F(ContentAssets, StandInsGetFinerTowardsTheFullMeshAndKeepItsBounds) {
    for (const std::string& name : allMeshNames()) {
        SCOPED_TRACE(name);
        const MeshPtr full = mesh(name);
        if (!full) continue;
        float lastPixels = 0;
        size_t lastTriangles = 0;
        for (const MeshDetail& d : full->coarser()) {
            ASSERT_NE(d.mesh, nullptr);
            EXPECT_GT(d.maxPixels, lastPixels) << "coarsest first";
            EXPECT_GT(d.mesh->indices.size(), lastTriangles);
            EXPECT_LT(d.mesh->indices.size(), full->indices.size());
            lastPixels = d.maxPixels;
            lastTriangles = d.mesh->indices.size();
            // The tolerance scales with the diagonal of the bounds: for a bound of 1 by 1 by 1 the
            // diagonal is about 1.732, so each corner may move by less than 0.052.
            const float size = length(full->boundsMax - full->boundsMin);
            EXPECT_LT(length(d.mesh->boundsMin - full->boundsMin), size * 0.03f);
            EXPECT_LT(length(d.mesh->boundsMax - full->boundsMax), size * 0.03f);
            EXPECT_NE(d.mesh->id.value(), full->id.value());
        }
        EXPECT_EQ(&full->detailFor(1e6f), full.get()) << "the full mesh when it is drawn large";
    }
    // The shapes with curves to thin have stand-ins; flat-faced ones need none.
    EXPECT_GE(mesh(ballThemeMeshName(0))->coarser().size(), 2u);
    EXPECT_GE(mesh(bucketThemeMeshName(0))->coarser().size(), 2u);
    EXPECT_TRUE(mesh(ballThemeMeshName(1))->coarser().empty());
}

// The sphere theme drawn `pixels` wide stays within a pixel of a true sphere (measured at the
// middle of every edge), and costs no more triangles than that needs.
TEST_F(ContentAssets, SphereLooksRoundAtEverySizeWithTrianglesToMatch) {
    const MeshPtr sphere = mesh(ballThemeMeshName(0));
    ASSERT_NE(sphere, nullptr);
    EXPECT_TRUE(sphere->sphere);
    struct Case {
        float pixels;
        size_t mostTriangles;
    };
    // Each case pairs a drawn size with a triangle budget. The outline check alone would pass an
    // overly fine mesh and the budget alone a crude one, so both limits are needed.
    for (const Case& c : {Case{25, 200}, Case{60, 500}, Case{150, 1000}, Case{300, 2000}}) {
        SCOPED_TRACE(std::to_string(int(c.pixels)) + " pixels");
        const Mesh& m = sphere->detailFor(c.pixels);
        EXPECT_LE(m.indices.size() / 3, c.mostTriangles);
        const float pixel = 1 / c.pixels;  // the unit-diameter ball spans `pixels`
        float worst = 0;
        for (size_t i = 0; i < m.indices.size(); ++i) {
            const Vec3 a = m.vertices[m.indices[i]].position;
            // Picks the next corner within the same triangle, wrapping at its end: i = 3 pairs
            // with 4, 4 with 5, and 5 gives 5 - 2 + 0 = 3, which closes the triangle.
            const Vec3 b = m.vertices[m.indices[i - i % 3 + (i + 1) % 3]].position;
            // An edge between two points on the sphere dips furthest inside at its middle, so the
            // radius 0.5 minus the middle's distance from the centre is that edge's error. At 25
            // pixels the limit is 0.04, at 300 about 0.0033.
            worst = std::max(worst, 0.5f - length((a + b) * 0.5f));
        }
        EXPECT_LT(worst, pixel) << "strays " << worst / pixel << " pixels inside the true outline";
    }
}

TEST_F(ContentAssets, BallsFillTheUnitBoundWithoutLeavingIt) {
    for (int t = 0; t < kThemeCount; ++t) {
      for (const Mesh* m : drawnMeshes(ballThemeMeshName(t))) {
        SCOPED_TRACE(ballThemeMeshName(t) + ", " + std::to_string(m->indices.size() / 3) + " triangles");
        // lowest and highest start beyond the opposite ends of the ball's range, so the first
        // vertex replaces both. The bound being measured is an upright cylinder of radius 0.5 and
        // height 1, not a sphere, so a corner may lie further than 0.5 from the origin.
        float radius = 0, lowest = 1, highest = -1;
        for (const MeshVertex& v : m->vertices) {
            radius = std::max(radius, horizontalDistance(v.position));
            lowest = std::min(lowest, v.position.y);
            highest = std::max(highest, v.position.y);
        }
        EXPECT_LE(radius, 0.5f + 1e-4f);
        EXPECT_GE(lowest, -0.5f - 1e-4f);
        EXPECT_LE(highest, 0.5f + 1e-4f);
        EXPECT_NEAR(lowest + highest, 0, 1e-3f) << "centred on the origin";
        // Touching the bound keeps every theme the same size in the tube.
        EXPECT_GT(std::max(2 * radius, highest - lowest), 0.99f);
        // A true sphere of diameter 1 has a volume of about 0.52, so slim shapes have plenty of
        // room above this limit, while a mesh turned inside out comes out negative and fails.
        EXPECT_GT(volume(*m), 0.05f) << "closed and facing outwards";
      }
    }
}

TEST_F(ContentAssets, BallThemesHaveDifferentShapes) {
    std::vector<float> volumes;
    for (int t = 0; t < kThemeCount; ++t)
        if (const MeshPtr m = mesh(ballThemeMeshName(t))) volumes.push_back(volume(*m));
    for (size_t a = 0; a < volumes.size(); ++a)
        for (size_t b = a + 1; b < volumes.size(); ++b) {
            // Volume stands in for shape: two meshes whose volumes differ cannot be the same
            // solid. The gap of 0.004 is under one percent of the volume of a unit-diameter
            // sphere.
            const bool sameVolume = std::fabs(volumes[a] - volumes[b]) < 0.004f;
            EXPECT_FALSE(sameVolume) << "themes " << a << " and " << b;
        }
}

TEST_F(ContentAssets, TubesStandOnTheirBaseAndHoldFourBalls) {
    // Ball meshes have a diameter of 1, so the scale is also the diameter in the tube.
    const float ballRadius = kBallScale / 2;
    for (int t = 0; t < kThemeCount; ++t) {
      for (const Mesh* m : drawnMeshes(bucketThemeMeshName(t))) {
        SCOPED_TRACE(bucketThemeMeshName(t) + ", " + std::to_string(m->indices.size() / 3) + " triangles");
        // With the base at height 0, a tube object's position is the middle of its foot, and
        // adding kTubeHeight to it reaches the mouth.
        EXPECT_NEAR(m->boundsMin.y, 0, 1e-4f);
        EXPECT_NEAR(m->boundsMax.y, kTubeHeight, 1e-4f);
        EXPECT_LT(m->boundsMax.x, kTubeRadius * 1.45f) << "stays clear of the neighbouring tube";
        for (const MeshVertex& v : m->vertices) {
            // No glass where a ball sits in one of the four slots.
            for (int entry = 0; entry < 4; ++entry) {
                const float dy = std::fabs(v.position.y - slotPoint(entry).y);
                // A vertex level with any part of a ball must lie outside the ball's full radius,
                // even near the ball's top where the ball itself is narrower. This keeps a
                // cylinder free rather than just the sphere, so a ball can also slide between
                // slots.
                if (dy < ballRadius) {
                    // ASSERT ends the test at the first vertex in the way, instead of reporting
                    // one failure for every vertex of a bad tube.
                    ASSERT_GT(horizontalDistance(v.position), ballRadius) << "slot " << entry;
                }
            }
            // Open at the top: nothing covers the mouth.
            if (v.position.y > kTubeHeight - 0.01f) {
                ASSERT_GT(horizontalDistance(v.position), ballRadius);
            }
        }
      }
    }
}

TEST_F(ContentAssets, FloorLiesFlatUnderTheBucketsInItsDefaultPlace) {
    const MeshPtr m = mesh(kFloorMesh);
    ASSERT_NE(m, nullptr);
    // Scale applies before rotation, and the near quarter turn about x stands the mesh's local z
    // axis almost upright. The 0.725 therefore changes the island's height, not its depth.
    const Mat4 world = Mat4::trs({-0.026f, -0.118f, 0.201f}, Quat::fromEuler({-89.98f, 0, 0}), {1, 1, 0.725f});
    // The highest point has to be known before the flat top can be picked out, which is why the
    // vertices are walked twice.
    float top = -1e9f, bottom = 1e9f;
    for (const MeshVertex& v : m->vertices) {
        const Vec3 p = world.transformPoint(v.position);
        top = std::max(top, p.y);
        bottom = std::min(bottom, p.y);
    }
    EXPECT_LT(top, 0.0f) << "below the tubes' bases";
    EXPECT_GT(top, -0.2f) << "close under the tubes' bases";
    EXPECT_LT(bottom, -1.0f) << "the shore sinks under the water round the island";
    // The flat top, facing up, holds the widest board of two rows with room round it, and reaches
    // far enough back for a ball lifted over a single row to be seen against it.
    float minX = 1e9f, maxX = -1e9f, minZ = 1e9f, maxZ = -1e9f;
    for (const MeshVertex& v : m->vertices) {
        const Vec3 p = world.transformPoint(v.position);
        // The angle is 0.02 degrees short of a quarter turn, which shifts height by about 0.005
        // over 15 units, so a band of 0.01 still takes in the whole flat top.
        if (p.y < top - 0.01f) continue;
        if (std::fabs(p.x) < 5.5f && p.z > -4.5f && p.z < 1.2f) {  // where the tubes stand
            EXPECT_GT(normalize(world.transformDirection(v.normal)).y, 0.99f) << "top face up";
        }
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minZ = std::min(minZ, p.z), maxZ = std::max(maxZ, p.z);
    }
    EXPECT_LT(minX, -6);
    EXPECT_GT(maxX, 6);
    EXPECT_LT(minZ, -13);
    EXPECT_GT(maxZ, 2);
}

TEST_F(ContentAssets, WaterIsAWideSheetFacingUp) {
    const MeshPtr m = mesh(kWaterMesh);
    ASSERT_NE(m, nullptr);
    EXPECT_GT(m->boundsMax.x - m->boundsMin.x, 40);
    EXPECT_GT(m->boundsMax.z - m->boundsMin.z, 40);
    EXPECT_LT(m->boundsMax.y - m->boundsMin.y, 0.5f) << "a sheet, gently uneven";
    // The sheet's own normal everywhere: the water shader finds each facet's tilt against it.
    for (const MeshVertex& v : m->vertices) ASSERT_EQ(v.normal, (Vec3{0, 1, 0}));
}

TEST_F(ContentAssets, TubeColliderBoxCoversTheTube) {
    const MeshPtr box = mesh(kTubeColliderMesh);
    ASSERT_NE(box, nullptr);
    // Six faces with four corners each: corners are not shared between faces, so each face can
    // keep its own flat normal.
    EXPECT_EQ(box->vertices.size(), 24u) << "six flat faces";
    for (int t = 0; t < kThemeCount; ++t) {
        const MeshPtr tube = mesh(bucketThemeMeshName(t));
        if (!tube) continue;
        // Sideways a tube may stick out of the box by up to 0.05, but its top has no such
        // allowance.
        EXPECT_LE(box->boundsMin.x, tube->boundsMin.x + 0.05f) << t;
        EXPECT_GE(box->boundsMax.x, tube->boundsMax.x - 0.05f) << t;
        EXPECT_GE(box->boundsMax.y, tube->boundsMax.y) << t;
    }
    EXPECT_LT(box->boundsMax.x - box->boundsMin.x, kBucketSpacing) << "neighbours' boxes do not overlap";
}

// CIE 1976 distance between two sRGB colours.
float labDistance(const Color& a, const Color& b) {
    const auto lab = [](const Color& c) {
        const auto lin = [](float v) { return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
        const float r = lin(c.r), g = lin(c.g), bl = lin(c.b);
        // Dividing by the white point makes white come out as x = y = z = 1, hence lightness 100
        // and no tint. The weights for y already add up to 1, so y needs no division.
        const float x = (0.4124f * r + 0.3576f * g + 0.1805f * bl) / 0.95047f;
        const float y = 0.2126f * r + 0.7152f * g + 0.0722f * bl;
        const float z = (0.0193f * r + 0.1192f * g + 0.9505f * bl) / 1.08883f;
        // The cube root is too steep near zero, so dark values use a straight line instead. The
        // two pieces meet at 0.008856, where both give about 0.207; the black ball depends on this
        // end.
        const auto f = [](float t) { return t > 0.008856f ? std::cbrt(t) : 7.787f * t + 16.0f / 116; };
        return Vec3{116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
    };
    return length(lab(a) - lab(b));
}

TEST_F(ContentAssets, BallColoursAreNamedByIdAndToldApart) {
    const std::vector<std::string> expected = {
        "color_1_ball_red",    "color_2_ball_orange", "color_3_ball_blue",     "color_4_ball_green",
        "color_5_ball_yellow", "color_6_ball_purple", "color_7_ball_blue_2",   "color_8_ball_grey",
        "color_9_ball_orange_2", "color_10_ball_green_2", "color_11_ball_grey_2", "color_12_ball_black"};
    // The position in the list carries the colour id, index 0 being id 1, so a changed order fails
    // as well as a changed name.
    ASSERT_EQ(ballColorMaterialNames(), expected);
    std::vector<Color> colors;
    for (const std::string& name : expected) {
        const MaterialPtr m = resources().material(name);
        ASSERT_NE(m, nullptr) << name;
        EXPECT_EQ(m->shading, Shading::Lit) << name;
        ASSERT_TRUE(m->colors.count("_Color")) << name;
        EXPECT_EQ(m->mainColor().a, 1) << name;
        // The ASSERTs above stop the test on a missing material, so colors stays in step with
        // expected and the pair loop below can name both colours by index.
        colors.push_back(m->mainColor());
    }
    for (size_t a = 0; a < colors.size(); ++a)
        for (size_t b = a + 1; b < colors.size(); ++b)
            EXPECT_GT(labDistance(colors[a], colors[b]), 30) << expected[a] << " vs " << expected[b];
    // The names say what the player sees.
    const Color red = resources().material("color_1_ball_red")->mainColor();
    EXPECT_GT(red.r, 2 * red.g);
    const Color black = resources().material("color_12_ball_black")->mainColor();
    EXPECT_LT(black.r + black.g + black.b, 0.5f);
}

TEST_F(ContentAssets, SceneMaterialsUseTheirShadingModels) {
    struct Case {
        const char* name;
        Shading shading;
    };
    for (const Case& c : {Case{kGlassMaterial, Shading::Glass}, Case{kFloorMaterial, Shading::Lit},
                          Case{kWaterMaterial, Shading::Water}, Case{kParticleMaterial, Shading::Particle}}) {
        const MaterialPtr m = resources().material(c.name);
        ASSERT_NE(m, nullptr) << c.name;
        EXPECT_EQ(m->shading, c.shading) << c.name;
    }
    const MaterialPtr glass = resources().material(kGlassMaterial);
    EXPECT_NEAR(glass->mainColor().a, 0.3f, 0.1f);
    EXPECT_TRUE(resources().material(kWaterMaterial)->colors.count("_FresColor"));
    const Color floor = resources().material(kFloorMaterial)->mainColor();
    // Testing the smallest channel rules out a tint as well as a dark floor, since no single
    // channel may drop to 0.85.
    EXPECT_GT(std::min({floor.r, floor.g, floor.b}), 0.85f) << "a bright, clean floor";
}

// FNV-1a over the bits of a mesh as a renderer receives it: vertices, indices, bounds, the sphere
// flag and every stand-in with the size it is good up to.
class MeshFingerprint {
public:
    uint64_t of(const Mesh& m) {
        add(m.name.data(), m.name.size());
        addValue(m.vertices.size());
        add(m.vertices.data(), m.vertices.size() * sizeof(MeshVertex));
        addValue(m.indices.size());
        add(m.indices.data(), m.indices.size() * sizeof(uint32_t));
        addValue(m.boundsMin);
        addValue(m.boundsMax);
        addValue(m.sphere);
        for (const MeshDetail& d : m.coarser()) {
            addValue(d.maxPixels);
            of(*d.mesh);
        }
        return hash_;
    }

private:
    // Values go in as they lie in memory, so the width of size_t and the byte order affect the
    // result; T must have no padding.
    template <class T>
    void addValue(const T& v) { add(&v, sizeof v); }
    void add(const void* data, size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        // Each step depends on the value so far, so reordered bytes change the result. The
        // unsigned multiplication wraps modulo 2 to the 64th, which the hash relies on.
        for (size_t i = 0; i < size; ++i) hash_ = (hash_ ^ bytes[i]) * 1099511628211ull;
    }
    // The recorded fingerprints depend on this start value; another one would invalidate the whole
    // table.
    uint64_t hash_ = 1469598103934665603ull;
};
// Padding bytes have no defined content and would make equal meshes hash differently. A new vertex
// field stops the build here, and the fingerprints then have to be recorded again.
static_assert(sizeof(MeshVertex) == 8 * sizeof(float), "vertices hashed without padding");

// Every mesh with its stand-ins, bit for bit, as the mesh making first made them: a faster way of
// making them must not move a single vertex.
void expectMeshesAsFirstMade(const Resources& resources) {
    struct Case {
        std::string name;
        uint64_t fingerprint;
    };
    const Case cases[] = {
        {"floor", 0x6aca0b1e3a3bba9eull},
        {"water", 0xdf19d4b37a3239c5ull},
        {"tube_collider", 0xe5888d5c7307c6baull},
        {"ball_theme_0", 0xd84959a24fb2c913ull},
        {"bucket_theme_0", 0xebe4a001b2df4164ull},
        {"ball_theme_1", 0x865bbccd25ae4064ull},
        {"bucket_theme_1", 0x9dcd7214ea81a547ull},
        {"ball_theme_2", 0x025c8b37c293bc70ull},
        {"bucket_theme_2", 0x87404896f870f949ull},
        {"ball_theme_3", 0x921998b0d71fa632ull},
        {"bucket_theme_3", 0x88ad32c975e51290ull},
        {"ball_theme_4", 0x808d56ee293f8bd9ull},
        {"bucket_theme_4", 0x7b7fb7b0733b0696ull},
        {"ball_theme_5", 0xa2eb607bc2ca603dull},
        {"bucket_theme_5", 0xe1532f44bf0ea4e4ull},
        {"ball_theme_6", 0xc5fd9edec9d27d69ull},
        {"bucket_theme_6", 0x5657ee38c59d0598ull},
        {"ball_theme_7", 0xc265c7fc2632e213ull},
        {"bucket_theme_7", 0x042920f76b99944eull},
        {"ball_theme_8", 0x275a9d3960fb663eull},
        {"bucket_theme_8", 0xe1c3695116cfa7d0ull},
        {"ball_theme_9", 0x2346bc4581508ee2ull},
        {"bucket_theme_9", 0x87107c8e3f55b7d1ull},
        {"ball_theme_10", 0xae684cf207ec2768ull},
        {"bucket_theme_10", 0xb055eb7f25573b7dull},
        {"ball_theme_11", 0x2a2a880ed63df8d3ull},
        {"bucket_theme_11", 0xcd8ecb10a647751aull},
    };
    for (const Case& c : cases) {
        const MeshPtr m = resources.mesh(c.name);
        ASSERT_NE(m, nullptr) << c.name;
        EXPECT_EQ(MeshFingerprint().of(*m), c.fingerprint) << c.name;
    }
}

// A host that never draws leaves the stand-ins until first asked for.
TEST_F(ContentAssets, EveryMeshIsBuiltBitForBitAsBefore) { expectMeshesAsFirstMade(resources()); }

// A host that draws makes the stand-ins with the meshes, on several threads.
TEST(ContentAssetsPrepared, EveryMeshIsBuiltBitForBitAsBefore) {
    // Preparing has to come before registering for this path to be exercised. Both ways of
    // building are compared with the same table, so neither can drift from the other.
    prepareThemeMeshes();
    Resources r;
    registerAssets(r);
    expectMeshesAsFirstMade(r);
}

TEST(ContentAssetsRegistration, RegisteringAgainSharesTheThemeMeshesAndRenewsTheRest) {
    Resources r;
    registerAssets(r);
    // Holding these pointers keeps the first objects alive, so a renewed object cannot land at the
    // same address and look unchanged.
    const MeshPtr ball = r.mesh(ballThemeMeshName(3));
    const MeshPtr water = r.mesh(kWaterMesh);
    const MaterialPtr red = r.material(ballColorMaterialNames()[0]);
    registerAssets(r);
    // Theme geometry never changes, so a second run shares it; the water and materials may be
    // changed by a run, so each run gets its own.
    EXPECT_EQ(r.mesh(ballThemeMeshName(3)), ball);
    // Null would also differ from the old water, so the mesh must be shown to exist before the
    // inequality means anything.
    ASSERT_NE(r.mesh(kWaterMesh), nullptr);
    EXPECT_NE(r.mesh(kWaterMesh), water);
    EXPECT_NE(r.material(ballColorMaterialNames()[0]), red);
}

}  // namespace
}  // namespace bs::content
