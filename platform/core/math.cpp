/*
 * Implements the longer vector, quaternion, colour and matrix operations, taking and returning
 * angles in degrees and converting to radians for the trigonometry. Interpolations clamp t first.
 * Input that leaves a direction or a divisor undefined gets a fixed result, such as zero, identity
 * or a substitute axis, so that no NaN comes out of a division by nothing. Rotations given by an
 * angle or by two directions go through angleAxis, which Vec3::slerp uses too, while lookRotation
 * builds an orthonormal basis and converts it.
 */
#include "platform/core/math.h"

#include <algorithm>

namespace plat {

namespace mathf {
float repeatDegrees(float deg) {
  // fmod keeps the sign of its input, so -90 stays -90 here and the next step makes it 270.
  float r = std::fmod(deg, 360.f);
  if (r < 0) r += 360.f;
  // A tiny negative remainder such as -1e-6 rounds to exactly 360 when 360 is added, which would
  // break the [0, 360) range; this turns it into 0.
  if (r >= 360.f) r -= 360.f;
  return r;
}

float deltaAngle(float a, float b) {
  // From 10 to 350 the wrapped difference is 340, returned as -20; from 350 to 10 it is 20 and
  // stays.
  float d = repeatDegrees(b - a);
  return d > 180.f ? d - 360.f : d;
}
}  // namespace mathf

Vec2 Vec2::normalized() const {
  float m = magnitude();
  return m > mathf::kEpsilon ? *this / m : zero();
}

Vec2 Vec2::lerp(Vec2 a, Vec2 b, float t) {
  t = mathf::clamp01(t);
  return a + (b - a) * t;
}

float Vec3::angle(Vec3 from, Vec3 to) {
  float denom = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
  if (denom < 1e-15f) return 0.f;
  // Rounding can carry the cosine of parallel vectors just past 1, where acos gives NaN.
  float c = mathf::clamp(dot(from, to) / denom, -1.f, 1.f);
  return std::acos(c) * mathf::kRad2Deg;
}

Vec3 Vec3::lerp(Vec3 a, Vec3 b, float t) {
  t = mathf::clamp01(t);
  return a + (b - a) * t;
}

Vec3 Vec3::slerp(Vec3 a, Vec3 b, float t) {
  t = mathf::clamp01(t);
  float la = a.magnitude(), lb = b.magnitude();
  // A vector this short has no usable direction to turn, so the result is a plain blend.
  if (la < mathf::kEpsilon || lb < mathf::kEpsilon) return lerp(a, b, t);
  Vec3 da = a / la, db = b / lb;
  float c = mathf::clamp(dot(da, db), -1.f, 1.f);
  float theta = std::acos(c);
  // Length and direction are interpolated separately: halfway from (1, 0, 0) to (0, 3, 0) the
  // length is 2 and the direction is turned by 45 degrees, giving about (1.41, 1.41, 0).
  float len = la + (lb - la) * t;
  // Nearly parallel directions have a cross product too short to serve as an axis, so they are
  // blended and brought back to unit length.
  if (theta < 1e-5f) return (da + (db - da) * t).normalized() * len;
  Vec3 axis = cross(da, db);
  if (axis.magnitude() < 1e-6f) {
    // Opposite directions: turn about any axis perpendicular to a.
    axis = cross(da, Vec3::right());
    // The first substitute vanishes when a itself lies along right; up is then certain to be
    // perpendicular.
    if (axis.magnitude() < 1e-6f) axis = cross(da, Vec3::up());
  }
  Quat r = Quat::angleAxis(theta * t * mathf::kRad2Deg, axis);
  return (r * da) * len;
}

Vec3 Vec3::moveTowards(Vec3 current, Vec3 target, float maxDistance) {
  Vec3 d = target - current;
  float m = d.magnitude();
  // Landing exactly on the target avoids overshoot. The zero test matters when maxDistance is
  // negative, which otherwise moves away from the target and would divide by zero here.
  if (m <= maxDistance || m == 0.f) return target;
  return current + d / m * maxDistance;
}

Vec3 Vec3::project(Vec3 v, Vec3 onNormal) {
  float sq = onNormal.sqrMagnitude();
  if (sq < 1e-15f) return zero();
  // Dividing by the squared length means onNormal need not be a unit vector: (3, 4, 0) onto (2, 0,
  // 0) gives 6 / 4 = 1.5, hence (3, 0, 0).
  return onNormal * (dot(v, onNormal) / sq);
}

Quat Quat::euler(float pitchDeg, float yawDeg, float rollDeg) {
  // q = yaw * pitch * roll: roll applies first, yaw last. Each is angleAxis about a unit axis,
  // written out (the zero components keep the sign angleAxis gives them).
  auto half = [](float deg) { return deg * mathf::kDeg2Rad * 0.5f; };
  float sx = std::sin(half(pitchDeg)), sy = std::sin(half(yawDeg)), sz = std::sin(half(rollDeg));
  Quat qx{sx, 0.f * sx, 0.f * sx, std::cos(half(pitchDeg))};
  Quat qy{0.f * sy, sy, 0.f * sy, std::cos(half(yawDeg))};
  Quat qz{0.f * sz, 0.f * sz, sz, std::cos(half(rollDeg))};
  return qy * qx * qz;
}

Quat Quat::angleAxis(float deg, Vec3 axis) {
  // The axis may have any length above 1e-5; a shorter one counts as no axis and gives no
  // rotation.
  Vec3 n = axis.normalized();
  if (n == Vec3::zero()) return identity();
  float half = deg * mathf::kDeg2Rad * 0.5f;
  float s = std::sin(half);
  return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

namespace {
// Quaternion from an orthonormal basis given as the matrix columns x, y, z.
Quat fromBasis(Vec3 x, Vec3 y, Vec3 z) {
  float m00 = x.x, m10 = x.y, m20 = x.z;
  float m01 = y.x, m11 = y.y, m21 = y.z;
  float m02 = z.x, m12 = z.y, m22 = z.z;
  float trace = m00 + m11 + m22;
  Quat q;
  // Each branch takes the root for a component that is large enough to divide by, and s is four
  // times that component. A half turn about x has trace -1 and w = 0, so it uses the second
  // branch, where s = 4 and x = 1.
  if (trace > 0) {
    float s = std::sqrt(trace + 1.f) * 2.f;
    q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
  } else if (m00 > m11 && m00 > m22) {
    float s = std::sqrt(1.f + m00 - m11 - m22) * 2.f;
    q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
  } else if (m11 > m22) {
    float s = std::sqrt(1.f + m11 - m00 - m22) * 2.f;
    q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
  } else {
    float s = std::sqrt(1.f + m22 - m00 - m11) * 2.f;
    q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
  }
  return q.normalized();
}
}  // namespace

Quat Quat::lookRotation(Vec3 forward, Vec3 up) {
  Vec3 z = forward.normalized();
  if (z == Vec3::zero()) return identity();
  Vec3 x = Vec3::cross(up, z).normalized();
  // With up parallel to forward no sideways axis is defined, so the shortest turn from the z axis
  // is used and up is ignored.
  if (x == Vec3::zero()) return fromToRotation(Vec3::forward(), z);
  // z and x are already unit length and perpendicular, so y needs no normalising. The operand
  // order keeps the basis a pure rotation, as fromBasis requires.
  Vec3 y = Vec3::cross(z, x);
  return fromBasis(x, y, z);
}

Quat Quat::fromToRotation(Vec3 from, Vec3 to) {
  Vec3 a = from.normalized(), b = to.normalized();
  if (a == Vec3::zero() || b == Vec3::zero()) return identity();
  float c = mathf::clamp(Vec3::dot(a, b), -1.f, 1.f);
  if (c > 1.f - 1e-7f) return identity();
  // Opposite directions have no unique turning axis and their cross product vanishes, so this
  // makes a half turn about an axis perpendicular to a.
  if (c < -1.f + 1e-6f) {
    Vec3 axis = Vec3::cross(a, Vec3::right());
    if (axis.magnitude() < 1e-6f) axis = Vec3::cross(a, Vec3::up());
    return angleAxis(180.f, axis);
  }
  return angleAxis(std::acos(c) * mathf::kRad2Deg, Vec3::cross(a, b));
}

Quat Quat::slerp(Quat a, Quat b, float t) {
  t = mathf::clamp01(t);
  float d = dot(a, b);
  // q and -q are the same rotation; negating one when the dot product is negative takes the
  // shorter arc.
  if (d < 0) {
    b = {-b.x, -b.y, -b.z, -b.w};
    d = -d;
  }
  // Close to equal, sin(theta) nears zero and the weights below lose precision; a normalised lerp
  // is practically the same there.
  if (d > 0.9995f) return lerp(a, b, t);
  float theta = std::acos(mathf::clamp(d, -1.f, 1.f));
  float s = std::sin(theta);
  float wa = std::sin((1 - t) * theta) / s, wb = std::sin(t * theta) / s;
  return Quat{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb}
      .normalized();
}

Quat Quat::lerp(Quat a, Quat b, float t) {
  t = mathf::clamp01(t);
  if (dot(a, b) < 0) b = {-b.x, -b.y, -b.z, -b.w};
  return Quat{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t}
      .normalized();
}

Quat Quat::rotateTowards(Quat from, Quat to, float maxDegrees) {
  float a = angle(from, to);
  // A zero angle would be divided by below.
  if (a <= 0.f) return to;
  // The fraction is the allowed share of the whole angle: 30 of 90 degrees gives t = 1/3. A limit
  // beyond the angle stops at the target, and a negative one is clamped to 0 by slerp, leaving
  // from in place.
  return slerp(from, to, std::min(1.f, maxDegrees / a));
}

float Quat::angle(Quat a, Quat b) {
  float d = std::min(std::fabs(dot(a.normalized(), b.normalized())), 1.f);
  // Within float noise of the same rotation reads as 0.
  return d > 1.f - 1e-6f ? 0.f : 2.f * std::acos(d) * mathf::kRad2Deg;
}

Vec3 Quat::eulerAngles() const {
  Quat q = normalized();
  // Rotation matrix elements needed for the yaw * pitch * roll decomposition.
  float m02 = 2 * (q.x * q.z + q.w * q.y);
  float m12 = 2 * (q.y * q.z - q.w * q.x);
  float m22 = 1 - 2 * (q.x * q.x + q.y * q.y);
  float m10 = 2 * (q.x * q.y + q.w * q.z);
  float m11 = 1 - 2 * (q.x * q.x + q.z * q.z);
  float m00 = 1 - 2 * (q.y * q.y + q.z * q.z);
  float m20 = 2 * (q.x * q.z - q.w * q.y);
  // For this rotation order m12 is minus the sine of the pitch; clamping keeps rounding from
  // pushing asin out of its domain.
  float sx = mathf::clamp(-m12, -1.f, 1.f);
  float pitch = std::asin(sx);
  float yaw, roll;
  // With pitch at about 90 degrees up or down, yaw and roll turn about the same line and only
  // their combination can be recovered. Roll is set to 0 and yaw carries the whole turn.
  if (std::fabs(sx) > 0.99999f) {
    yaw = std::atan2(-m20, m00);
    roll = 0;
  } else {
    yaw = std::atan2(m02, m22);
    roll = std::atan2(m10, m11);
  }
  // asin gives pitch from -90 to 90, so a pitch of -30 is returned as 330.
  return {mathf::repeatDegrees(pitch * mathf::kRad2Deg), mathf::repeatDegrees(yaw * mathf::kRad2Deg),
          mathf::repeatDegrees(roll * mathf::kRad2Deg)};
}

Color Color::lerp(Color a, Color b, float t) {
  t = mathf::clamp01(t);
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Mat4 Mat4::inverse() const {
  // Cofactor expansion; a singular matrix gives the identity.
  const float* a = m;
  float inv[16];
  // inv first collects the transposed cofactors; the division by the determinant comes at the end.
  inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
           a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
  inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] -
           a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
  inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
           a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
  inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] -
            a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
  inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] -
           a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
  inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
           a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
  inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
           a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
  inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
            a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
  inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
           a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
  inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
           a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
  inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
            a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
  inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
            a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
  inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] -
           a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
  inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
           a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
  inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
            a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
  inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
            a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
  // The determinant reuses the cofactors just computed, expanding along the first stored column.
  float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
  Mat4 r;
  // r is still the identity from its initialisers. The limit is absolute, so a very small scale
  // counts as singular too: 1e-7 on all three axes gives a determinant of 1e-21.
  if (std::fabs(det) < 1e-20f) return r;
  for (int i = 0; i < 16; ++i) r.m[i] = inv[i] / det;
  return r;
}

}  // namespace plat
