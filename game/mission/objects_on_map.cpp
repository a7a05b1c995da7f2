/*
 * Tells whether a surface tag belongs to one of three groups. The groups share one table and
 * differ only in how many of its leading names they search, so the order of the names decides
 * membership.
 */
#include "game/mission/objects_on_map.h"

#include <array>

namespace {
constexpr std::array<std::string_view, 8> kNames = {"Ground", "Wall", "ElectricBox", "Window",
                                                    "Iron",   "Wood", "Concrit",     "allMaterjals"};
// count must not exceed the table's 8 names; with 0 the loop never runs and the result is false.
bool findIn(std::string_view tag, int count) {
  for (int i = 0; i < count; ++i)
    if (kNames[std::size_t(i)] == tag) return true;
  return false;
}
}  // namespace

bool objectsOnMap::findHitItem(std::string_view tag) { return findIn(tag, countItems); }
bool objectsOnMap::findHitItemToGoLook(std::string_view tag) { return findIn(tag, countItemsToGoLook); }
bool objectsOnMap::findHitItemNoBulletHole(std::string_view tag) {
  return findIn(tag, countItemsNoBulletHole);
}
