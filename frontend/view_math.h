#pragma once
// Matrices that take the world to OpenGL's clip space. The world is left-handed with y up and
// cameras looking along +z; OpenGL's eye space is right-handed and looks along -z. The view
// matrix mirrors z after moving the world into the camera's frame, so the projection is the usual
// OpenGL perspective and the clip w is the depth in front of the camera.
//
// The mirror also flips the winding of every triangle: meshes wound clockwise seen from outside in
// the world (see mesh.h) are counter-clockwise on screen, OpenGL's default front face.

#include "platform/core/math.h"

namespace frontend {

struct Vec4 {
  float x = 0, y = 0, z = 0, w = 1;
};

// World to OpenGL eye space for a camera at `position` turned by `rotation`.
plat::Mat4 viewMatrix(plat::Vec3 position, plat::Quat rotation);
// OpenGL perspective: vertical field of view in degrees; depths map to -1 (near) .. 1 (far).
plat::Mat4 perspective(float fieldOfViewDegrees, float aspect, float nearPlane, float farPlane);
// The matrix that turns a model's normals into world normals (inverse transpose of its 3x3).
plat::Mat4 normalMatrix(const plat::Mat4& model);
// m * (p, 1) without the perspective division.
Vec4 transform(const plat::Mat4& m, plat::Vec3 p);

}  // namespace frontend
