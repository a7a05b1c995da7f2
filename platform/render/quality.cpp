/*
 * Keeps the quality level as a raw number in the current world's render system and clamps it on
 * reading: with six names, 9 reads as level 5.
 */
#include "platform/render/quality.h"

#include "platform/core/math.h"
#include "platform/render/render_system.h"

namespace plat::Quality {

int level() {
  auto& s = RenderSystem::current();
  return mathf::clamp(s.qualityRaw, 0, int(s.qualityNames.size()) - 1);
}
int rawLevel() { return RenderSystem::current().qualityRaw; }
void setLevel(int index) { RenderSystem::current().qualityRaw = index; }
int count() { return int(RenderSystem::current().qualityNames.size()); }
std::span<const std::string> names() { return RenderSystem::current().qualityNames; }
const std::string& levelName() { return RenderSystem::current().qualityNames[std::size_t(level())]; }

void setNames(std::vector<std::string> names) {
  // With no names, level() would have no valid index to give levelName().
  if (names.empty()) names.push_back("Default");
  RenderSystem::current().qualityNames = std::move(names);
}

}  // namespace plat::Quality
