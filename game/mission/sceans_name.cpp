/*
 * Converts between scene values and their names through one table that all three functions share.
 */
#include "game/mission/sceans_name.h"

namespace SceansName {
namespace {
// The order must follow the enumerator values 0 to 4, since sceneName indexes by value and
// findSceanName casts the index back.
constexpr std::string_view kNames[] = {"Mountain", "StartScean", "TreningScean", "MainGarage", "Port"};
}

std::span<const std::string_view> enumNames(sceanNameE) { return kNames; }

std::string_view sceneName(sceanNameE scene) {
  auto i = static_cast<int>(scene);
  return i >= 0 && i < int(std::size(kNames)) ? kNames[i] : std::string_view{};
}

sceanNameE findSceanName(std::string_view name) {
  for (std::size_t i = 0; i < std::size(kNames); ++i)
    if (kNames[i] == name) return static_cast<sceanNameE>(i);
  return sceanNameE::Mountain;
}

}  // namespace SceansName
