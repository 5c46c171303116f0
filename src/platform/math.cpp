/*
 * Implements the rotation and matrix arithmetic behind Quat and Mat4. Angles enter and leave in
 * degrees and become radians only around the trigonometric calls. Euler angles turn into a
 * quaternion, and trs bakes that quaternion into a matrix that can be multiplied with the view and
 * projection matrices. Matrices act on column vectors, so the right-hand factor of a product
 * applies first.
 */
#include "platform/math.h"

#include <algorithm>

namespace bs {

namespace {
constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;
constexpr float kRadToDeg = 180.0f / 3.14159265358979323846f;

// The axis must have unit length, or the result is not a pure rotation. The angle is halved
// because rotating a vector applies the quaternion on both sides.
Quat axisAngle(const Vec3& axis, float radians) {
    const float s = std::sin(radians * 0.5f);
    return {axis.x * s, axis.y * s, axis.z * s, std::cos(radians * 0.5f)};
}

float wrapDegrees(float d) {
    d = std::fmod(d, 360.0f);
    if (d < 0) d += 360.0f;
    // Adding 360 to a tiny negative such as -0.000001 rounds to exactly 360 in single precision;
    // this brings it back to 0.
    if (d >= 360.0f) d -= 360.0f;
    return d;
}
}  // namespace

Quat Quat::fromEuler(const Vec3& degrees) {
    const Quat qx = axisAngle({1, 0, 0}, degrees.x * kDegToRad);
    const Quat qy = axisAngle({0, 1, 0}, degrees.y * kDegToRad);
    const Quat qz = axisAngle({0, 0, 1}, degrees.z * kDegToRad);
    return qy * qx * qz;  // z first, then x, then y
}

// Uses the matrix entries that isolate each angle: m12 is -sin x, while m02, m22 and m10, m11
// share the factor cos x, which atan2 cancels. Since asin keeps x within 90 degrees of zero before
// wrapping, some inputs return as an equivalent triple: (100, 0, 0) gives (80, 180, 180).
Vec3 Quat::toEuler() const {
    // Rotation matrix entries of q = qy * qx * qz (R = Ry Rx Rz).
    const float xx = x * x, yy = y * y, zz = z * z;
    const float xy = x * y, xz = x * z, yz = y * z, wx = w * x, wy = w * y, wz = w * z;
    const float m12 = 2 * (yz - wx);  // row 1, col 2
    // Rounding can push the sine slightly past 1, where asin would return NaN.
    const float sx = std::clamp(-m12, -1.0f, 1.0f);
    const float ax = std::asin(sx);
    float ay, az;
    if (std::fabs(sx) < 0.99999f) {
        const float m02 = 2 * (xz + wy), m22 = 1 - 2 * (xx + yy);
        const float m10 = 2 * (xy + wz), m11 = 1 - 2 * (xx + zz);
        ay = std::atan2(m02, m22);
        az = std::atan2(m10, m11);
    } else {
        // With x at 90 or -90 degrees, y and z turn about the same axis and only their combination
        // is known. z takes all of it: (90, 30, 50) comes back as (90, 0, 20).
        const float m01 = 2 * (xy - wz), m00 = 1 - 2 * (yy + zz);
        ay = 0;
        az = std::atan2(-m01, m00);
    }
    return {wrapDegrees(ax * kRadToDeg), wrapDegrees(ay * kRadToDeg), wrapDegrees(az * kRadToDeg)};
}

Quat Quat::operator*(const Quat& o) const {
    return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
            w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
}

// Expands the product q v q* into two cross products, which holds only for a unit quaternion.
Vec3 Quat::rotate(const Vec3& v) const {
    const Vec3 u{x, y, z};
    const Vec3 t = cross(u, v) * 2.0f;
    return v + t * w + cross(u, t);
}

// The first three columns are the rotated axes times their scale and the fourth is the position,
// so a point is scaled, then rotated, then moved.
Mat4 Mat4::trs(const Vec3& t, const Quat& r, const Vec3& s) {
    const Vec3 ax = r.rotate({1, 0, 0}) * s.x;
    const Vec3 ay = r.rotate({0, 1, 0}) * s.y;
    const Vec3 az = r.rotate({0, 0, 1}) * s.z;
    Mat4 out;
    out.m[0] = ax.x; out.m[1] = ax.y; out.m[2] = ax.z; out.m[3] = 0;
    out.m[4] = ay.x; out.m[5] = ay.y; out.m[6] = ay.z; out.m[7] = 0;
    out.m[8] = az.x; out.m[9] = az.y; out.m[10] = az.z; out.m[11] = 0;
    out.m[12] = t.x; out.m[13] = t.y; out.m[14] = t.z; out.m[15] = 1;
    return out;
}

Mat4 Mat4::perspective(float fovYDegrees, float aspect, float nearZ, float farZ) {
    const float f = 1.0f / std::tan(fovYDegrees * kDegToRad * 0.5f);
    Mat4 out;
    // A new Mat4 is the identity, so its diagonal has to be cleared; m[15] in particular must stay
    // 0.
    for (float& v : out.m) v = 0;
    out.m[0] = f / aspect;
    out.m[5] = f;
    out.m[10] = (farZ + nearZ) / (nearZ - farZ);
    // Puts -z into w, so the later divide shrinks distant points. Depth then runs from -1 at nearZ
    // to 1 at farZ.
    out.m[11] = -1;
    out.m[14] = 2 * farZ * nearZ / (nearZ - farZ);
    return out;
}

// The rows are the camera's right, up and backward axes, so the view looks down -z. `up` must not
// be parallel to the viewing direction: the cross product would be zero and the matrix singular.
Mat4 Mat4::lookAt(const Vec3& eye, const Vec3& target, const Vec3& up) {
    const Vec3 f = normalize(target - eye);
    const Vec3 s = normalize(cross(f, up));
    const Vec3 u = cross(s, f);
    Mat4 out;
    out.m[0] = s.x; out.m[4] = s.y; out.m[8] = s.z;
    out.m[1] = u.x; out.m[5] = u.y; out.m[9] = u.z;
    out.m[2] = -f.x; out.m[6] = -f.y; out.m[10] = -f.z;
    out.m[12] = -dot(s, eye);
    out.m[13] = -dot(u, eye);
    out.m[14] = dot(f, eye);
    out.m[3] = out.m[7] = out.m[11] = 0;
    out.m[15] = 1;
    return out;
}

Mat4 Mat4::operator*(const Mat4& o) const {
    Mat4 out;
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) {
            float sum = 0;
            for (int k = 0; k < 4; ++k) sum += at(r, k) * o.at(k, c);
            out.at(r, c) = sum;
        }
    return out;
}

Vec3 Mat4::transformPoint(const Vec3& p) const {
    const float px = m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12];
    const float py = m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13];
    const float pz = m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14];
    const float pw = m[3] * p.x + m[7] * p.y + m[11] * p.z + m[15];
    // Affine matrices give w = 1 and skip the divide; w = 0 has no finite point, so the undivided
    // coordinates are returned.
    return pw != 0 && pw != 1 ? Vec3{px / pw, py / pw, pz / pw} : Vec3{px, py, pz};
}

// Leaves out the translation column. Scale still changes the length, so normalize the result where
// a unit vector is needed.
Vec3 Mat4::transformDirection(const Vec3& d) const {
    return {m[0] * d.x + m[4] * d.y + m[8] * d.z, m[1] * d.x + m[5] * d.y + m[9] * d.z,
            m[2] * d.x + m[6] * d.y + m[10] * d.z};
}

Mat4 Mat4::inverse() const {
    // Cofactor expansion; the matrices here are small and well conditioned.
    const float* a = m;
    float inv[16];
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] + a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] - a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] + a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] - a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] - a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] + a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] - a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] + a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] + a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] - a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] + a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] - a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] - a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] + a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] - a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] + a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
    // The first four cofactors are reused to expand the determinant along the first column.
    const float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
    Mat4 out;
    // A singular matrix yields the identity, so callers get no sign of failure.
    if (det == 0) return out;
    const float invDet = 1.0f / det;
    for (int i = 0; i < 16; ++i) out.m[i] = inv[i] * invDet;
    return out;
}

}  // namespace bs
