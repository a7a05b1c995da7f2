#pragma once
// Renderers: what an object looks like. Headless they only hold materials, which game code reads
// and swaps; the desktop front end draws them.
//
// sharedMaterial() is the asset itself, shared with every renderer using it. material() gives
// this renderer its own copy on first use (named "<name> (Instance)") and from then on uses it.

#include <memory>
#include <string>
#include <vector>

#include "platform/render/material.h"
#include "platform/scene/component.h"

namespace plat {

class Renderer : public Component {
 public:
  Renderer() = default;
  Renderer(const Renderer& other);

  // Materials are shared, mutable assets; fields hold them as const like every asset field.
  Material* sharedMaterial() const {
    return materials_.empty() ? nullptr : const_cast<Material*>(materials_[0]);
  }
  void setSharedMaterial(Material* m);
  void setMaterial(Material* m) { setSharedMaterial(m); }
  // This renderer's own copy of its first material; nullptr without a material.
  Material* material();
  std::vector<const Material*>& sharedMaterials() { return materials_; }
  const std::vector<const Material*>& sharedMaterials() const { return materials_; }
  int lightmapIndex() const { return lightmapIndex_; }
  void setLightmapIndex(int index) { lightmapIndex_ = index; }

  void visitFields(FieldVisitor& v) override { v("materials", materials_)("lightmapIndex", lightmapIndex_); }

 private:
  std::vector<const Material*> materials_;
  int lightmapIndex_ = -1;  // -1: no light map
  // This renderer's own copies; kept for the renderer's life so no slot ever dangles.
  std::vector<std::unique_ptr<Material>> instances_;
};

// A static mesh; `mesh` names the model the front end draws.
class MeshRenderer : public ComponentT<MeshRenderer, Renderer> {
 public:
  static constexpr std::string_view kTypeName = "MeshRenderer";
  std::string mesh;
  void visitFields(FieldVisitor& v) override {
    Renderer::visitFields(v);
    v("mesh", mesh);
  }
};

// A mesh bent by a skeleton (people, hands); headless it is a plain renderer.
class SkinnedMeshRenderer : public ComponentT<SkinnedMeshRenderer, Renderer> {
 public:
  static constexpr std::string_view kTypeName = "SkinnedMeshRenderer";
  std::string mesh;
  void visitFields(FieldVisitor& v) override {
    Renderer::visitFields(v);
    v("mesh", mesh);
  }
};

}  // namespace plat
