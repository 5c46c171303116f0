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

// Smallest distance back along the view at which the points' spread on one screen axis fits the
// interval, and the sideways shift that centres them there. `across` and `depth` are the points'
// coordinates along that screen axis and along the view, relative to the same origin.
void fitAxis(const std::vector<float>& across, const std::vector<float>& depth, float tanHalf, Interval allowed,
             float& distance, float& shift) {
    const float span = allowed.hi - allowed.lo;
    for (size_t i = 0; i < across.size(); ++i)
        for (size_t j = 0; j < across.size(); ++j) {
            const float need = ((across[i] - across[j]) / tanHalf - allowed.hi * depth[i] + allowed.lo * depth[j]) / span;
            distance = std::max(distance, need);
        }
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

BoardCamera frameBoard(const std::vector<Vec3>& bucketPositions, float aspect, const FramingOptions& options) {
    if (!(aspect > 0) || !std::isfinite(aspect)) {
        log().error("board framing: screen aspect " + std::to_string(aspect) + " is not positive, using 9:16");
        aspect = kDefaultAspect;
    }
    BoardCamera camera;
    camera.fieldOfView = options.fieldOfView;

    std::vector<Vec3> points;
    for (const Vec3& base : bucketPositions) {
        const std::vector<Vec3> p = bucketFramePoints(base);
        points.insert(points.end(), p.begin(), p.end());
    }
    if (points.empty()) points = bucketFramePoints({});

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
    const float tanY = std::tan(options.fieldOfView * kDegToRad * 0.5f), tanX = tanY * aspect;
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

}  // namespace bs::content
