#pragma once
// The built-in meshes renderers name: "Cube" (1 x 1 x 1), "Sphere" (diameter 1), "Capsule" (height
// 2, diameter 1), "Cylinder" (height 2, diameter 1), "Plane" (10 x 10 in x and z, facing up) and
// "Quad" (1 x 1 in x and y, facing -z), all centred on their object's origin.
//
// Texture coordinates: a picture covers each face of the cube and the whole plane and quad (u along
// x, v up the face); round shapes wrap it once around their axis, v from bottom to top.
//
// Triangles are wound clockwise as seen from outside in the left-handed world: the view matrix's
// mirror makes them counter-clockwise on screen (view_math.h).

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/core/math.h"

namespace frontend {

enum class PrimitiveMesh { Cube, Sphere, Capsule, Cylinder, Plane, Quad };
inline constexpr int kPrimitiveMeshCount = 6;

struct MeshVertex {
  plat::Vec3 position;
  plat::Vec3 normal;
  plat::Vec2 uv;
};

struct MeshData {
  std::vector<MeshVertex> vertices;
  std::vector<std::uint32_t> indices;  // three per triangle
};

// The primitive a renderer's mesh name stands for; nullopt for names that are not built in.
std::optional<PrimitiveMesh> primitiveByName(std::string_view name);
MeshData makeMesh(PrimitiveMesh kind);

}  // namespace frontend
