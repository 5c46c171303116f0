// Camera rays and projection, the active camera, and box colliders.
#include "platform/render_components.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/scene.h"
#include "platform/scene_object.h"

namespace bs {

Camera* activeCamera(Scene& scene) {
    for (Camera* cam : scene.findComponents<Camera>())
        if (cam->isActiveAndEnabled()) return cam;
    return nullptr;
}

Mat4 Camera::view() const {
    const Vec3 eye = object().position();
    // A look target overrides the object's rotation; without one the camera looks along its own
    // negative z axis.
    if (hasLookTarget) return Mat4::lookAt(eye, lookTarget, {0, 1, 0});
    const Quat r = object().rotation();
    return Mat4::lookAt(eye, eye + r.rotate({0, 0, -1}), r.rotate({0, 1, 0}));
}

void Camera::screenRay(float x, float y, int width, int height, Vec3& origin, Vec3& direction) const {
    const float aspect = height > 0 ? float(width) / float(height) : 1;
    const Mat4 inv = (projection(aspect) * view()).inverse();
    const float nx = 2 * x / float(width) - 1;
    // Pixel rows count downwards while y in clip space points up, hence the flip: with a height of
    // 1920, row 0 gives 1, row 960 gives 0 and row 1920 gives -1.
    const float ny = 1 - 2 * y / float(height);
    const Vec3 nearP = inv.transformPoint({nx, ny, -1});
    const Vec3 farP = inv.transformPoint({nx, ny, 1});
    origin = nearP;
    direction = normalize(farP - nearP);
}

bool Camera::worldToScreen(const Vec3& world, int width, int height, float& x, float& y) const {
    const float aspect = height > 0 ? float(width) / float(height) : 1;
    const Mat4 vp = projection(aspect) * view();
    const float* m = vp.m;
    const float cw = m[3] * world.x + m[7] * world.y + m[11] * world.z + m[15];
    // This is w before the perspective divide. At zero or below the point is not in front of the
    // camera, and dividing would give a mirrored or infinite position, so x and y stay untouched.
    if (cw <= 0) return false;
    const Vec3 ndc = vp.transformPoint(world);
    x = (ndc.x + 1) * 0.5f * float(width);
    y = (1 - ndc.y) * 0.5f * float(height);
    return true;
}

float BoxCollider::raycast(const Vec3& origin, const Vec3& direction) const {
    // Into the box's own space, where it is axis aligned: the slab test.
    const Mat4 inv = object().worldMatrix().inverse();
    const Vec3 o = inv.transformPoint(origin) - center;
    const Vec3 d = inv.transformDirection(direction);
    const Vec3 half = size * 0.5f;
    float tmin = -std::numeric_limits<float>::max(), tmax = std::numeric_limits<float>::max();
    const float os[3] = {o.x, o.y, o.z}, ds[3] = {d.x, d.y, d.z}, hs[3] = {half.x, half.y, half.z};
    for (int i = 0; i < 3; ++i) {
        // A ray parallel to this pair of faces never crosses them, so it misses unless it starts
        // between them; dividing by its near-zero component would be meaningless.
        if (std::fabs(ds[i]) < 1e-12f) {
            if (os[i] < -hs[i] || os[i] > hs[i]) return -1;
            continue;
        }
        float t1 = (-hs[i] - os[i]) / ds[i], t2 = (hs[i] - os[i]) / ds[i];
        // With half size 1, start 5 and direction -1, the crossings come out as 6 and 4; swapped,
        // the ray is inside this slab from 4 to 6.
        if (t1 > t2) std::swap(t1, t2);
        tmin = std::max(tmin, t1);
        tmax = std::min(tmax, t2);
        if (tmin > tmax) return -1;
    }
    if (tmax < 0) return -1;
    // A ray starting inside the box has a negative entry, so the hit is placed at the start and
    // the distance is about 0.
    const float tLocal = tmin >= 0 ? tmin : 0;
    // Back to a world distance (the box may be scaled).
    const Vec3 hitWorld = object().worldMatrix().transformPoint(o + center + d * tLocal);
    return length(hitWorld - origin);
}

}  // namespace bs
