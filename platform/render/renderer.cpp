/*
 * Manages a renderer's material slots and the private copies some of them point to.
 */
#include "platform/render/renderer.h"

#include <algorithm>

namespace plat {

Renderer::Renderer(const Renderer& other)
    : Component(other), materials_(other.materials_), lightmapIndex_(other.lightmapIndex_) {
  // A copy of a renderer with its own materials gets its own copies of them too.
  for (auto& own : other.instances_) {
    instances_.push_back(std::make_unique<Material>(*own, own->name()));
    // The slots copied above still point at the other renderer's instances; left so, they would
    // dangle once it is destroyed.
    std::replace(materials_.begin(), materials_.end(), static_cast<const Material*>(own.get()),
                 static_cast<const Material*>(instances_.back().get()));
  }
}

void Renderer::setSharedMaterial(Material* m) {
  if (materials_.empty())
    materials_.push_back(m);
  else
    materials_[0] = m;
}

Material* Renderer::material() {
  if (materials_.empty() || !materials_[0]) return nullptr;
  const Material* first = materials_[0];
  // A slot already holding an own copy is returned as it is; a shared material set since then gets
  // a fresh copy.
  bool own = std::any_of(instances_.begin(), instances_.end(), [&](auto& m) { return m.get() == first; });
  if (!own) {
    instances_.push_back(std::make_unique<Material>(*first, first->name() + " (Instance)"));
    materials_[0] = instances_.back().get();
  }
  return const_cast<Material*>(materials_[0]);
}

}  // namespace plat
