/*
 * Builds the camera and normal matrices and applies them to points, with vectors as columns and
 * the translation in the last column.
 */
#include "frontend/view_math.h"

#include <cmath>

namespace frontend {

plat::Mat4 viewMatrix(plat::Vec3 position, plat::Quat rotation) {
  plat::Mat4 cameraToWorld = plat::Mat4::trs(position, rotation, plat::Vec3::one());
  plat::Mat4 mirrorZ;
  // A point 5 ahead of the camera gets z -5 here, and the projection's -1 in the bottom row turns
  // that back into w = 5.
  mirrorZ.at(2, 2) = -1;
  return mirrorZ * cameraToWorld.inverse();
}

plat::Mat4 perspective(float fieldOfViewDegrees, float aspect, float nearPlane, float farPlane) {
  float f = 1.f / std::tan(fieldOfViewDegrees * 0.5f * plat::mathf::kDeg2Rad);
  plat::Mat4 p;
  p.at(0, 0) = f / aspect;
  p.at(1, 1) = f;
  // With near 1 and far 3 these are -2 and -3: z -1 gives -1 / 1 = -1, and z -3 gives 3 / 3 = 1.
  p.at(2, 2) = (farPlane + nearPlane) / (nearPlane - farPlane);
  p.at(2, 3) = 2 * farPlane * nearPlane / (nearPlane - farPlane);
  p.at(3, 2) = -1;
  p.at(3, 3) = 0;
  return p;
}

// A model stretched by 2 along x halves the normal's x, so results need normalising.
plat::Mat4 normalMatrix(const plat::Mat4& model) {
  plat::Mat4 linear = model;
  for (int i = 0; i < 3; ++i) linear.at(i, 3) = linear.at(3, i) = 0;
  linear.at(3, 3) = 1;
  plat::Mat4 inv = linear.inverse();
  plat::Mat4 out;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) out.at(r, c) = inv.at(c, r);
  return out;
}

Vec4 transform(const plat::Mat4& m, plat::Vec3 p) {
  Vec4 out;
  out.x = m.at(0, 0) * p.x + m.at(0, 1) * p.y + m.at(0, 2) * p.z + m.at(0, 3);
  out.y = m.at(1, 0) * p.x + m.at(1, 1) * p.y + m.at(1, 2) * p.z + m.at(1, 3);
  out.z = m.at(2, 0) * p.x + m.at(2, 1) * p.y + m.at(2, 2) * p.z + m.at(2, 3);
  out.w = m.at(3, 0) * p.x + m.at(3, 1) * p.y + m.at(3, 2) * p.z + m.at(3, 3);
  return out;
}

}  // namespace frontend
