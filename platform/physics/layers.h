#pragma once
// Object layers (0..31) and the masks queries filter with. The built-in names are fixed; content
// may name the free layers (8..31) at load.

#include <cstdint>
#include <string>
#include <string_view>

namespace plat {

using LayerMask = std::uint32_t;

namespace Layers {
inline constexpr int Default = 0, TransparentFX = 1, IgnoreRaycast = 2, Water = 4, UI = 5;
inline constexpr int kCount = 32;
inline constexpr LayerMask All = ~0u;
inline constexpr LayerMask DefaultRaycast = ~(1u << IgnoreRaycast);

// The layer's index, or -1 for an unknown name.
int nameToLayer(std::string_view name);
// "" for an unnamed layer or an index out of range.
std::string layerToName(int layer);
// Names a free layer (8..31); false for a built-in or out-of-range layer or a name in use.
bool defineLayer(int layer, std::string name);
inline constexpr LayerMask maskOf(int layer) {
  return layer >= 0 && layer < kCount ? LayerMask(1u) << layer : LayerMask(0);
}
}  // namespace Layers

}  // namespace plat
