/*
 * Keeps one table of 32 layer names shared by the whole process, filled with the built-in names on
 * first use and changed only by defineLayer, which looks a name up before storing it.
 */
#include "platform/physics/layers.h"

#include <array>

namespace plat::Layers {
namespace {
constexpr int kFirstFree = 8;

std::array<std::string, kCount>& names() {
  static std::array<std::string, kCount> table = [] {
    std::array<std::string, kCount> t;
    t[Default] = "Default";
    t[TransparentFX] = "TransparentFX";
    t[IgnoreRaycast] = "Ignore Raycast";
    t[Water] = "Water";
    t[UI] = "UI";
    return t;
  }();
  return table;
}
}  // namespace

int nameToLayer(std::string_view name) {
  // Unnamed slots hold empty strings, so without this test an empty name would match layer 3.
  if (name.empty()) return -1;
  auto& t = names();
  for (int i = 0; i < kCount; ++i)
    if (t[std::size_t(i)] == name) return i;
  return -1;
}

std::string layerToName(int layer) {
  if (layer < 0 || layer >= kCount) return {};
  return names()[std::size_t(layer)];
}

bool defineLayer(int layer, std::string name) {
  if (layer < kFirstFree || layer >= kCount || name.empty()) return false;
  int existing = nameToLayer(name);
  // Giving a layer the name it already has succeeds; a name held by another layer is refused,
  // which keeps each name tied to one index.
  if (existing >= 0 && existing != layer) return false;
  names()[std::size_t(layer)] = std::move(name);
  return true;
}

}  // namespace plat::Layers
