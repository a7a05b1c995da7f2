/*
 * Reads and switches a volume's effects by a linear search on their names; where entries share a
 * name, only the first counts.
 */
#include "platform/render/post_processing.h"

namespace plat {

bool PostProcessVolume::effectEnabled(std::string_view name) const {
  for (auto& e : effects)
    if (e.name == name) return e.enabled;
  return false;
}

void PostProcessVolume::setEffectEnabled(std::string_view name, bool enabled) {
  for (auto& e : effects)
    if (e.name == name) {
      e.enabled = enabled;
      return;
    }
  effects.push_back({std::string(name), enabled});
}

}  // namespace plat
