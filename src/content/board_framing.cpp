// Fitting the board into the view: with the view direction fixed, the nearest camera position that
// keeps every point inside the screen margins follows from pairwise bounds, one axis at a time.
#include "content/board_framing.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "content/bucket_layout.h"
#include "platform/log.h"

namespace bs::content {
namespace {

constexpr float kDegToRad = std::numbers::pi_v<float> / 180;
// Wider than a round tube, so the corners of square and flared themes stay on screen too.
constexpr float kTubeHalfWidth = 0.78f;
constexpr float kDefaultAspect = 9.0f / 16.0f;

struct Interval {
    float lo, hi;  // in normalised device units, -1..1
};

// The pair need of points i and j: how far back the camera must stand for i to stay inside the
// top of the interval while j stays inside its bottom.
float pairNeed(const std::vector<float>& across, const std::vector<float>& depth, float tanHalf, Interval allowed,
               size_t i, size_t j) {
    return ((across[i] - across[j]) / tanHalf - allowed.hi * depth[i] + allowed.lo * depth[j]) / (allowed.hi - allowed.lo);
}

// The largest pair need, and `distance` if that is larger. The need splits into a part of i and
// a part of j, so only points whose part comes within rounding of the largest can make the
// largest pair; those pairs are worked out exactly as above, which gives the same number as
// trying every pair (a board of 14 tubes has 126 points, 15,876 pairs).
float largestPairNeed(const std::vector<float>& across, const std::vector<float>& depth, float tanHalf,
                      Interval allowed, float distance) {
    const size_t n = across.size();
    std::vector<double> top(n), bottom(n);
    double topMost = -INFINITY, bottomMost = -INFINITY, scale = 0;
    for (size_t i = 0; i < n; ++i) {
        top[i] = double(across[i]) / tanHalf - double(allowed.hi) * depth[i];
        bottom[i] = double(allowed.lo) * depth[i] - double(across[i]) / tanHalf;
        topMost = std::max(topMost, top[i]);
        bottomMost = std::max(bottomMost, bottom[i]);
        scale = std::max(scale, std::fabs(double(across[i]) / tanHalf) + std::fabs(double(allowed.hi) * depth[i]) +
                                    std::fabs(double(allowed.lo) * depth[i]));
    }
    // A few float roundings of terms no larger than `scale` each, with a wide margin.
    const double slack = 1e-5 * 2 * scale;
    std::vector<size_t> tops, bottoms;
    for (size_t i = 0; i < n; ++i) {
        if (top[i] >= topMost - slack) tops.push_back(i);
        if (bottom[i] >= bottomMost - slack) bottoms.push_back(i);
    }
    if (!std::isfinite(slack)) {  // nothing to prune by: every pair
        tops.resize(n);
        for (size_t i = 0; i < n; ++i) tops[i] = i;
        bottoms = tops;
    }
    for (const size_t i : tops)
        for (const size_t j : bottoms) distance = std::max(distance, pairNeed(across, depth, tanHalf, allowed, i, j));
    return distance;
}

// Smallest distance back along the view at which the points' spread on one screen axis fits the
// interval, and the sideways shift that centres them there. `across` and `depth` are the points'
// coordinates along that screen axis and along the view, relative to the same origin.
void fitAxis(const std::vector<float>& across, const std::vector<float>& depth, float tanHalf, Interval allowed,
             float& distance, float& shift) {
    distance = largestPairNeed(across, depth, tanHalf, allowed, distance);
    // At that distance choose the shift half way between its lowest and highest allowed values.
    float lowest = -1e30f, highest = 1e30f;
    for (size_t i = 0; i < across.size(); ++i) {
        const float z = depth[i] + distance;
        lowest = std::max(lowest, across[i] - allowed.hi * tanHalf * z);
        highest = std::min(highest, across[i] - allowed.lo * tanHalf * z);
    }
    shift = (lowest + highest) * 0.5f;
}

}  // namespace

std::vector<Vec3> bucketFramePoints(const Vec3& base) {
    std::vector<Vec3> points;
    for (float y : {0.0f, kTubeHeight})
        for (float dx : {-kTubeHalfWidth, kTubeHalfWidth})
            for (float dz : {-kTubeHalfWidth, kTubeHalfWidth}) points.push_back(base + Vec3{dx, y, dz});
    // A lifted ball waits above the tube; its top must show as well.
    points.push_back(base + kCurvePoint + Vec3{0, kBallScale * 0.5f, 0});
    return points;
}

namespace {

// The fit at one field of view: the view direction is fixed, the camera backs off until both
// screen axes fit their margins.
BoardCamera fitAt(const std::vector<Vec3>& bucketPositions, const std::vector<Vec3>& points, float aspect,
                  const FramingOptions& options, float fieldOfView) {
    BoardCamera camera;
    camera.fieldOfView = fieldOfView;

    float nearZ = 1e30f, farZ = -1e30f;
    for (const Vec3& base : bucketPositions) nearZ = std::min(nearZ, base.z), farZ = std::max(farZ, base.z);
    const bool rows = !bucketPositions.empty() && farZ - nearZ > kRowDepth * 0.5f;
    const float pitch = (rows ? options.twoRowPitchDegrees : options.pitchDegrees) * kDegToRad;
    // Looking along -z keeps world +x on the screen's right; a back row stands further along -z.
    const Vec3 forward{0, -std::sin(pitch), -std::cos(pitch)};
    const Vec3 right = normalize(cross(forward, Vec3::up()));
    const Vec3 up = cross(right, forward);

    Vec3 centre{};
    for (const Vec3& p : points) centre += p;
    centre = centre / float(points.size());

    std::vector<float> xs, ys, zs;
    for (const Vec3& p : points) {
        const Vec3 rel = p - centre;
        xs.push_back(dot(rel, right));
        ys.push_back(dot(rel, up));
        zs.push_back(dot(rel, forward));
    }
    const float tanY = std::tan(fieldOfView * kDegToRad * 0.5f), tanX = tanY * aspect;
    const Interval allowedX{-1 + 2 * options.marginSide, 1 - 2 * options.marginSide};
    const Interval allowedY{-1 + 2 * options.marginBottom, 1 - 2 * options.marginTop};

    // Both axes must fit at one distance: find the larger need first, then centre each axis there.
    float distance = camera.nearClip + 1;
    for (const float z : zs) distance = std::max(distance, camera.nearClip + 0.5f - z);
    float shiftX = 0, shiftY = 0;
    fitAxis(xs, zs, tanX, allowedX, distance, shiftX);
    fitAxis(ys, zs, tanY, allowedY, distance, shiftY);
    fitAxis(xs, zs, tanX, allowedX, distance, shiftX);

    camera.eye = centre + right * shiftX + up * shiftY - forward * distance;
    camera.target = camera.eye + forward * distance;
    return camera;
}

}  // namespace

float largestLeanDegrees(const BoardCamera& camera, float aspect, const std::vector<Vec3>& bucketPositions) {
    const Mat4 vp = camera.projection(aspect) * camera.view();
    float lean = 0;
    for (const Vec3& base : bucketPositions) {
        const Vec3 foot = vp.transformPoint(base), rim = vp.transformPoint(base + Vec3{0, kTubeHeight, 0});
        // Device units are stretched to the screen's shape: x by its width, y by its height.
        const float across = (rim.x - foot.x) * aspect, upwards = rim.y - foot.y;
        lean = std::max(lean, std::atan2(std::fabs(across), std::fabs(upwards)) / kDegToRad);
    }
    return lean;
}

BoardCamera frameBoard(const std::vector<Vec3>& bucketPositions, float aspect, const FramingOptions& options) {
    if (!(aspect > 0) || !std::isfinite(aspect)) {
        log().error("board framing: screen aspect " + std::to_string(aspect) + " is not positive, using 9:16");
        aspect = kDefaultAspect;
    }
    std::vector<Vec3> points;
    for (const Vec3& base : bucketPositions) {
        const std::vector<Vec3> p = bucketFramePoints(base);
        points.insert(points.end(), p.begin(), p.end());
    }
    if (points.empty()) points = bucketFramePoints({});

    BoardCamera camera = fitAt(bucketPositions, points, aspect, options, options.fieldOfView);
    if (!(options.maxLeanDegrees > 0) || bucketPositions.empty()) return camera;

    // Looking down, the tubes away from the middle lean outwards by about the tangent of their angle
    // off the view's axis; a narrower view from further back, framed just as full, shows them
    // straighter. The lean shrinks in step with the tangent of half the field of view.
    for (int step = 0; step < 12; ++step) {
        const float lean = largestLeanDegrees(camera, aspect, bucketPositions);
        if (lean <= options.maxLeanDegrees || camera.fieldOfView <= options.minFieldOfView) break;
        const float ratio = std::tan(options.maxLeanDegrees * kDegToRad) / std::tan(lean * kDegToRad) * 0.98f;
        const float half = std::atan(std::tan(camera.fieldOfView * kDegToRad * 0.5f) * ratio) / kDegToRad;
        camera = fitAt(bucketPositions, points, aspect, options, std::max(options.minFieldOfView, 2 * half));
    }
    // From further back the board and the floor round it sit deep in the view: clip planes round
    // them keep the depth buffer's precision where the board is.
    const Vec3 forward = normalize(camera.target - camera.eye);
    float nearest = 1e30f;
    for (const Vec3& p : points) nearest = std::min(nearest, dot(p - camera.eye, forward));
    camera.nearClip = std::max(camera.nearClip, nearest * 0.5f);
    camera.farClip = std::max(camera.farClip, length(camera.target - camera.eye) * 3);
    return camera;
}

}  // namespace bs::content
