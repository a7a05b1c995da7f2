#pragma once
// Triangle meshes for mesh colliders and navigation baking. A triangle's front face is the side its
// normal cross(b - a, c - a) points to: seen from the front, the corners run clockwise (left-handed
// coordinates). Ray casts hit front faces only.

#include <memory>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/scene/fields.h"

class btBvhTriangleMeshShape;
class btTriangleIndexVertexArray;

namespace plat {

class CollisionMesh final : public Asset {
 public:
  CollisionMesh(std::string name, std::vector<Vec3> vertices, std::vector<int> indices);
  ~CollisionMesh() override;
  std::string_view kind() const override { return "CollisionMesh"; }

  const std::vector<Vec3>& vertices() const { return vertices_; }
  const std::vector<int>& indices() const { return indices_; }
  int triangleCount() const { return int(indices_.size() / 3); }
  // Shared acceleration structure, built on first use.
  btBvhTriangleMeshShape* bulletShape() const;

 private:
  std::vector<Vec3> vertices_;
  std::vector<int> indices_;
  mutable std::unique_ptr<btTriangleIndexVertexArray> arrays_;
  mutable std::unique_ptr<btBvhTriangleMeshShape> shape_;
};

}  // namespace plat
