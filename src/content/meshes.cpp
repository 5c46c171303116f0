// The game's meshes, all made in code: twelve ball themes with distinct silhouettes, twelve glass
// tube themes, the island the board stands on, the water backdrop grid and the tap box around a tube.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <mutex>
#include <numbers>
#include <thread>
#include <vector>

#include "content/asset_registration.h"
#include "content/assets.h"
#include "content/bucket_layout.h"
#include "content/mesh_shapes.h"

namespace bs::content {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Steps round a curve: `full` at full detail, fewer for a coarser stand-in, never below `least`.
int steps(int full, float detail, int least) { return std::max(least, int(std::lround(float(full) * detail))); }

// ---- ball themes: each fits a unit-diameter bound, so kBallScale sizes them all alike ----
// `detail` is 1 for the full mesh and smaller for the stand-ins drawn at small sizes.

void sphere(MeshBuilder& b, float detail) {
    b.beginGroup(60);
    b.surface(steps(40, detail, 8), steps(24, detail, 5), [](float u, float v) {
        const float phi = 2 * kPi * u, theta = kPi * (1 - v);
        return Vec3{std::sin(theta) * std::sin(phi), std::cos(theta), std::sin(theta) * std::cos(phi)} * 0.5f;
    });
}

void cube(MeshBuilder& b, float) {
    std::vector<Vec3> c;
    for (int i = 0; i < 8; ++i) c.push_back({i & 1 ? 1.f : -1.f, i & 2 ? 1.f : -1.f, i & 4 ? 1.f : -1.f});
    addConvexPolyhedron(b, c, {{0, 1, 3, 2}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 3, 7, 5}});
}

// A superellipsoid on a cube-sphere grid: flat faces that roll softly into each other.
void roundedCube(MeshBuilder& b, float detail) {
    const auto shape = [](Vec3 d) {
        d = normalize(d);
        const auto soft = [](float c) { return std::copysign(std::pow(std::fabs(c), 0.3f), c); };
        return Vec3{soft(d.x), soft(d.y), soft(d.z)};
    };
    b.beginGroup(60);
    const Vec3 axes[6][3] = {{{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
                             {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
                             {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}}};
    const int n = steps(16, detail, 4);
    for (const auto& a : axes)
        b.surface(n, n, [&](float u, float v) { return shape(a[0] + a[1] * (2 * u - 1) + a[2] * (2 * v - 1)); });
}

void octahedron(MeshBuilder& b, float) {
    addConvexPolyhedron(b, {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}},
                        {{0, 2, 4}, {4, 2, 1}, {1, 2, 5}, {5, 2, 0}, {0, 4, 3}, {4, 1, 3}, {1, 5, 3}, {5, 0, 3}});
}

void icosahedron(MeshBuilder& b, float) {
    const float t = (1 + std::sqrt(5.0f)) / 2;
    const std::vector<Vec3> c = {{-1, t, 0}, {1, t, 0}, {-1, -t, 0}, {1, -t, 0}, {0, -1, t}, {0, 1, t},
                                 {0, -1, -t}, {0, 1, -t}, {t, 0, -1}, {t, 0, 1}, {-t, 0, -1}, {-t, 0, 1}};
    addConvexPolyhedron(b, c, {{0, 11, 5}, {0, 5, 1}, {0, 1, 7}, {0, 7, 10}, {0, 10, 11}, {1, 5, 9}, {5, 11, 4},
                               {11, 10, 2}, {10, 7, 6}, {7, 1, 8}, {3, 9, 4}, {3, 4, 2}, {3, 2, 6}, {3, 6, 8},
                               {3, 8, 9}, {4, 9, 5}, {2, 4, 11}, {6, 2, 10}, {8, 6, 7}, {9, 8, 1}});
}

// A can with softly rounded edges, standing upright.
void cylinder(MeshBuilder& b, float detail) {
    std::vector<Vec2> profile{{0, -0.5f}};
    const float edge = 0.12f;
    const int rows = steps(6, detail, 2);
    for (int k = 0; k <= rows; ++k) {
        const float a = -kPi / 2 + kPi / 2 * float(k) / float(rows);
        profile.push_back({0.5f - edge + edge * std::cos(a), -0.5f + edge + edge * std::sin(a)});
    }
    for (int k = 0; k <= rows; ++k) {
        const float a = kPi / 2 * float(k) / float(rows);
        profile.push_back({0.5f - edge + edge * std::cos(a), 0.5f - edge + edge * std::sin(a)});
    }
    profile.push_back({0, 0.5f});
    addLathe(b, profile, steps(40, detail, 10), 40);
}

void star(MeshBuilder& b, float) {
    std::vector<Vec2> outline;
    for (int i = 0; i < 10; ++i) {
        const float a = kPi / 2 + kPi * float(i) / 5;
        const float r = i % 2 == 0 ? 1.0f : 0.48f;
        outline.push_back({r * std::cos(a), r * std::sin(a)});
    }
    addExtrusion(b, outline, 0.55f, 0.1f);
}

void heart(MeshBuilder& b, float detail) {
    std::vector<Vec2> outline;
    const int points = steps(72, detail, 20);
    for (int i = 0; i < points; ++i) {
        // The classic heart curve, traced counter-clockwise from the top dip.
        const float t = 2 * kPi * float(i) / float(points);
        const float x = 16 * std::pow(std::sin(t), 3.0f);
        const float y = 13 * std::cos(t) - 5 * std::cos(2 * t) - 2 * std::cos(3 * t) - std::cos(4 * t);
        outline.push_back({-x / 16, y / 16});
    }
    addExtrusion(b, outline, 0.7f, 0.22f);
}

void torus(MeshBuilder& b, float detail) { addTorus(b, 0.66f, 0.34f, steps(40, detail, 10), steps(20, detail, 6)); }

// A drop with its point up.
void drop(MeshBuilder& b, float detail) {
    std::vector<Vec2> profile;
    const int rows = steps(28, detail, 8);
    for (int i = 0; i <= rows; ++i) {
        const float t = kPi * (1 - float(i) / float(rows));
        profile.push_back({std::sin(t) * std::pow(std::sin(t / 2), 1.2f), std::cos(t) * 1.15f});
    }
    addLathe(b, profile, steps(40, detail, 10), 50);
}

// A cut gem: flat table on top, a crown down to the girdle, a pavilion down to the point.
void gem(MeshBuilder& b, float) {
    addLathe(b, {{0, -0.95f}, {1, 0.05f}, {1, 0.15f}, {0.6f, 0.5f}, {0, 0.5f}}, 10, 0);
}

void capsule(MeshBuilder& b, float detail) {
    std::vector<Vec2> profile;
    const int cap = steps(10, detail, 3);
    const float r = 0.32f, half = 0.5f - r;
    for (int k = 0; k <= cap; ++k) {
        const float a = -kPi / 2 + kPi / 2 * float(k) / float(cap);
        profile.push_back({r * std::cos(a), -half + r * std::sin(a)});
    }
    for (int k = 0; k <= cap; ++k) {
        const float a = kPi / 2 * float(k) / float(cap);
        profile.push_back({r * std::cos(a), half + r * std::sin(a)});
    }
    addLathe(b, profile, steps(40, detail, 10), 50);
}

using ShapeFn = void (*)(MeshBuilder&, float detail);

// ---- bucket themes: glass tubes kTubeHeight tall, about kTubeRadius wide, open at the top ----

// `detail` thins the columns round a round tube for the stand-ins; the rows, which carry the
// shapes' profiles, stay. Polygon tubes have no curves to thin.
TubeShape roundTube(float detail, float scale = 1) {
    TubeShape s;
    s.height = kTubeHeight;
    s.columns = steps(48, detail, 12);
    s.radius = [scale](float, float) { return kTubeRadius * scale; };
    return s;
}

// Flat sides need a column on each corner and one between them (columns fall on the corners only
// in even numbers per side); a twist bends the sides, so a twisted tube has four per side.
TubeShape polygonTube(int sides, float inradius, bool twisted = false) {
    TubeShape s;
    s.height = kTubeHeight;
    s.columns = sides * (twisted ? 4 : 2);
    s.radius = [=](float phi, float) { return polygonRadius(sides, inradius, phi); };
    return s;
}

TubeShape bucketTheme(int theme, float detail) {
    switch (theme) {
    default:
    case 0: return roundTube(detail);
    case 1: return polygonTube(4, 0.52f);
    case 2: return polygonTube(6, 0.54f);
    case 3: {  // opens like a vase towards the top
        TubeShape s = roundTube(detail);
        s.rows = 24;
        s.radius = [](float, float t) { return kTubeRadius * (1 + 0.28f * t * t * t); };
        return s;
    }
    case 4: {  // a rolled lip round the top
        TubeShape s = roundTube(detail, 0.96f);
        s.rimWidth = 0.09f;
        s.rimHeight = 0.22f;
        return s;
    }
    case 5: {
        TubeShape s = polygonTube(4, 0.52f, true);
        s.rows = 24;
        s.twist = [](float t) { return t * kPi / 2; };
        return s;
    }
    case 6: return polygonTube(8, 0.55f);
    case 7: {  // slim waist
        TubeShape s = roundTube(detail);
        s.rows = 24;
        s.radius = [](float, float t) { return kTubeRadius * (1 - 0.08f * std::sin(kPi * t)); };
        return s;
    }
    case 8: {  // fluted glass
        TubeShape s = roundTube(detail);
        s.columns = steps(120, detail, 36);
        s.radius = [](float phi, float) { return kTubeRadius * (1 + 0.055f * std::cos(12 * phi)); };
        return s;
    }
    case 9: {  // a soft round base and a lip, like laboratory glass
        TubeShape s = roundTube(detail);
        s.bottomFillet = 0.2f;
        s.rimWidth = 0.06f;
        s.rimHeight = 0.16f;
        return s;
    }
    case 10: {  // bamboo: a swelling ring between each pair of slots
        TubeShape s = roundTube(detail, 0.97f);
        s.rows = 64;
        s.radius = [](float, float t) {
            const float y = t * kTubeHeight;
            float bump = 0;
            for (float node : {1.05f, 2.05f, 3.05f, 4.05f}) bump += std::exp(-std::pow((y - node) / 0.07f, 2.0f));
            return kTubeRadius * (0.97f + 0.07f * bump);
        };
        return s;
    }
    case 11: {
        TubeShape s = polygonTube(6, 0.54f, true);
        s.rows = 24;
        s.twist = [](float t) { return t * kPi * 2 / 3; };
        return s;
    }
    }
}

// ---- the rest of the scene ----

// The island the board stands on, in the local xy plane with its top looking along +z; the floor's
// default rotation lays it flat with the top up (local y runs towards the back, local z becomes
// height, squeezed by the default scale). Its flat top holds the largest board with room round it;
// from there the shore curves down under the water, so the island and the water round it read as
// one scene and the shoreline moves with the waves. The grid is finer towards the shore, where the
// surface bends, and every cell is small enough for a renderer to light it at the corners.
MeshPtr floorMesh() {
    // Half sizes of the outline and the middle of it, in the mesh's own units (see above).
    constexpr float kHalfX = 7.6f, kHalfY = 10.0f, kMiddleY = 6.2f;
    // The shore starts this far out (as a share of the half size) and sinks this deep at the rim.
    constexpr float kFlatShare = 0.85f, kShoreDepth = 1.9f;
    constexpr int kColumns = 40, kRows = 40;
    // Parameters spread towards the ends: equal steps of the angle, so the shore gets more rows.
    const auto spread = [](float t) { return std::sin((t * 2 - 1) * kPi * 0.5f); };
    MeshBuilder b;
    b.beginGroup(60);
    b.surface(kColumns, kRows, [&](float u, float v) {
        const float x = spread(u), y = spread(v);
        // Part of the way from the square to the disc: a rectangle with softly rounded corners.
        const float discX = x * std::sqrt(std::max(0.0f, 1 - y * y * 0.5f));
        const float discY = y * std::sqrt(std::max(0.0f, 1 - x * x * 0.5f));
        const float px = x + (discX - x) * 0.45f, py = y + (discY - y) * 0.45f;
        const float out = std::clamp((std::max(std::fabs(x), std::fabs(y)) - kFlatShare) / (1 - kFlatShare), 0.0f, 1.0f);
        const float sink = out * out * (3 - 2 * out);
        return Vec3{px * kHalfX, kMiddleY + py * kHalfY, -kShoreDepth * sink};
    });
    return b.build(kFloorMesh);
}

// A low-poly sheet lying in the xz plane, facing +y, 110 units across: it fills every view of the board. Corners are shaken a little
// off the grid (and up or down) so the facets catch the light unevenly, as water does. Normals
// stay those of the sheet: the water shader works out each facet's own.
MeshPtr waterMesh() {
    constexpr int kCells = 40;
    constexpr float kSize = 110;
    const auto jitter = [](int i, int j, int salt) {
        uint32_t h = uint32_t(i) * 73856093u ^ uint32_t(j) * 19349663u ^ uint32_t(salt) * 83492791u;
        h ^= h >> 13;
        h *= 0x5bd1e995u;
        h ^= h >> 15;
        return float(h % 1000) / 1000.0f - 0.5f;
    };
    auto mesh = std::make_shared<Mesh>();
    mesh->name = kWaterMesh;
    const float cell = kSize / kCells;
    for (int j = 0; j <= kCells; ++j)
        for (int i = 0; i <= kCells; ++i) {
            const bool edge = i == 0 || j == 0 || i == kCells || j == kCells;
            const float dx = edge ? 0 : jitter(i, j, 1) * cell * 0.6f, dz = edge ? 0 : jitter(i, j, 2) * cell * 0.6f;
            const float dy = edge ? 0 : jitter(i, j, 3) * cell * 0.08f;
            const float u = float(i) / kCells, v = float(j) / kCells;
            mesh->vertices.push_back({{-kSize / 2 + u * kSize + dx, dy, -kSize / 2 + v * kSize + dz}, {0, 1, 0}, {u, v}});
        }
    const auto at = [](int i, int j) { return uint32_t(j * (kCells + 1) + i); };
    for (int j = 0; j < kCells; ++j)
        for (int i = 0; i < kCells; ++i) {
            // Alternate the diagonal so the facets do not all lean one way.
            if ((i + j) % 2 == 0)
                mesh->indices.insert(mesh->indices.end(), {at(i, j), at(i, j + 1), at(i + 1, j + 1), at(i, j), at(i + 1, j + 1), at(i + 1, j)});
            else
                mesh->indices.insert(mesh->indices.end(), {at(i, j), at(i, j + 1), at(i + 1, j), at(i + 1, j), at(i, j + 1), at(i + 1, j + 1)});
        }
    mesh->computeBounds();
    return mesh;
}

MeshPtr tubeColliderMesh() {
    MeshBuilder b;
    const float r = 0.7f;
    std::vector<Vec3> corners;
    for (int i = 0; i < 8; ++i) corners.push_back({i & 1 ? r : -r, i & 2 ? kTubeHeight : 0.0f, i & 4 ? r : -r});
    addConvexPolyhedron(b, corners, {{0, 1, 3, 2}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 3, 7, 5}});
    return b.build(kTubeColliderMesh);
}

}  // namespace

std::string ballThemeMeshName(int theme) { return "ball_theme_" + std::to_string(theme); }
std::string bucketThemeMeshName(int theme) { return "bucket_theme_" + std::to_string(theme); }

namespace {

// Stand-ins of the theme meshes, as fractions of the full detail. A curve cut into n steps round
// strays from the true outline by r (1 - cos(pi / n)); kept within half a pixel, a ball 300 pixels
// wide gets the full 40 steps, one 70 pixels wide 20 and one 25 pixels wide 12.
constexpr float kStandInDetails[] = {0.3f, 0.5f, 0.7f};

// The widest on the screen, in pixels, that a curve of `stepsAround` steps stays within half a
// pixel of its true outline.
float widestGoodPixels(int stepsAround) { return 1 / (1 - std::cos(kPi / float(stepsAround))); }

struct ThemeShape {
    int stepsAround;  // at full detail; 0 for a shape with no curves to thin
    ShapeFn make;
};
constexpr ThemeShape kBallThemes[kThemeCount] = {
    {40, sphere}, {0, cube},  {64, roundedCube}, {0, octahedron}, {0, icosahedron}, {40, cylinder},
    {0, star},    {72, heart}, {40, torus},      {40, drop},      {0, gem},         {40, capsule}};
// Steps round the bucket themes at full detail, 0 for the polygon tubes. The fluted glass counts
// as the round tube it is cut from: its flutes are fine detail that a small tube does not show.
constexpr int kBucketStepsAround[kThemeCount] = {48, 0, 0, 48, 48, 0, 0, 48, 48, 48, 48, 0};

MeshPtr ballMesh(int theme, float detail) {
    MeshBuilder b;
    kBallThemes[theme].make(b, detail);
    b.fitUnitBound();
    MeshPtr mesh = b.build(ballThemeMeshName(theme));
    mesh->sphere = theme == 0;
    return mesh;
}

MeshPtr bucketMesh(int theme, float detail) {
    MeshBuilder b;
    addTube(b, bucketTheme(theme, detail));
    return b.build(bucketThemeMeshName(theme));
}

// One mesh to make: a theme at one detail.
struct MeshJob {
    bool ball;
    int theme;
    float detail;
    int stepsAround;
};

MeshPtr makeMesh(const MeshJob& job) { return job.ball ? ballMesh(job.theme, job.detail) : bucketMesh(job.theme, job.detail); }

// Makes the jobs' meshes, spread over the cores: the whole waits for the slowest mesh rather
// than for the sum.
std::vector<MeshPtr> makeMeshes(const std::vector<MeshJob>& jobs) {
    std::vector<MeshPtr> made(jobs.size());
#ifdef __EMSCRIPTEN__
    for (size_t i = 0; i < jobs.size(); ++i) made[i] = makeMesh(jobs[i]);
#else
    const size_t workers = std::clamp<size_t>(std::thread::hardware_concurrency(), 1, 8);
    std::atomic<size_t> next{0};
    const auto work = [&] {
        for (size_t i; (i = next++) < jobs.size();) made[i] = makeMesh(jobs[i]);
    };
    std::vector<std::thread> pool;
    for (size_t w = 1; w < workers; ++w) pool.emplace_back(work);
    work();
    for (std::thread& t : pool) t.join();
#endif
    return made;
}

// The stand-in jobs of one theme mesh, coarsest first; none for a shape with no curves to thin.
std::vector<MeshJob> standInJobs(const MeshJob& full) {
    std::vector<MeshJob> jobs;
    if (full.stepsAround == 0) return jobs;
    for (float detail : kStandInDetails) jobs.push_back({full.ball, full.theme, detail, full.stepsAround});
    return jobs;
}

// The stand-ins a full mesh of `fullIndices` indices takes along, coarsest first; a stand-in that
// is no coarser than the next finer one is left out.
std::vector<MeshDetail> keptStandIns(size_t fullIndices, const std::vector<MeshJob>& jobs, const std::vector<MeshPtr>& made) {
    std::vector<MeshDetail> kept;
    for (size_t i = 0; i < jobs.size(); ++i) {
        const int around = std::max(1, int(std::lround(float(jobs[i].stepsAround) * jobs[i].detail)));
        if (made[i]->indices.size() >= fullIndices) continue;
        if (!kept.empty() && made[i]->indices.size() <= kept.back().mesh->indices.size()) continue;
        kept.push_back({widestGoodPixels(around), made[i]});
    }
    return kept;
}

// The 24 theme meshes never change once made, so a process makes them once: every later run (a
// restart of the app in the simulator, every test) shares them. Their stand-ins are made with
// them when `withStandIns` (a host that draws, at its launch), otherwise when first drawn: a
// host that never draws never makes them. The first call decides.
const std::vector<MeshPtr>& themeMeshes(bool withStandIns) {
    static std::once_flag once;
    static std::vector<MeshPtr> full;
    std::call_once(once, [withStandIns] {
        std::vector<MeshJob> fullJobs;
        for (int theme = 0; theme < kThemeCount; ++theme)
            for (const bool ball : {true, false})
                fullJobs.push_back({ball, theme, 1, ball ? kBallThemes[theme].stepsAround : kBucketStepsAround[theme]});
        // One pool for everything made now: the full meshes, then the stand-ins when asked for.
        std::vector<MeshJob> jobs = fullJobs;
        if (withStandIns)
            for (const MeshJob& job : fullJobs) {
                const std::vector<MeshJob> more = standInJobs(job);
                jobs.insert(jobs.end(), more.begin(), more.end());
            }
        const std::vector<MeshPtr> made = makeMeshes(jobs);
        full.assign(made.begin(), made.begin() + long(fullJobs.size()));
        size_t next = fullJobs.size();
        for (size_t i = 0; i < fullJobs.size(); ++i) {
            std::vector<MeshJob> standIns = standInJobs(fullJobs[i]);
            const size_t fullIndices = full[i]->indices.size();
            if (withStandIns) {
                const std::vector<MeshPtr> mine(made.begin() + long(next), made.begin() + long(next + standIns.size()));
                next += standIns.size();
                full[i]->setCoarser(keptStandIns(fullIndices, standIns, mine));
            } else if (!standIns.empty()) {
                full[i]->setCoarserMaker([fullIndices, standIns = std::move(standIns)] {
                    std::vector<MeshPtr> mine;
                    for (const MeshJob& job : standIns) mine.push_back(makeMesh(job));
                    return keptStandIns(fullIndices, standIns, mine);
                });
            }
        }
    });
    return full;
}

}  // namespace

void prepareThemeMeshes() {
    // Made with their stand-ins; if an earlier run of the process left those for later, now.
    for (const MeshPtr& mesh : themeMeshes(true)) mesh->coarser();
}

void registerMeshes(Resources& resources) {
    for (const MeshPtr& mesh : themeMeshes(false)) resources.addMesh(mesh);
    // Made fresh for every run: the water surface may move its own vertices.
    resources.addMesh(floorMesh());
    resources.addMesh(waterMesh());
    resources.addMesh(tubeColliderMesh());
}

void registerAssets(Resources& resources) {
    registerMeshes(resources);
    registerMaterials(resources);
}

}  // namespace bs::content
