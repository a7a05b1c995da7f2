#pragma once
// The surface tag tables that tell materials from people and objects. Tags match exactly.

#include <string_view>

class objectsOnMap {
 public:
  enum class items {
    Ground = 0,
    Wall = 1,
    ElectricBox = 2,
    Window = 3,
    Iron = 4,
    Wood = 5,
    Concrit = 6,
    allMaterjals = 7
  };
  using itemsToGoLook = items;
  static constexpr int countItems = 7;
  static constexpr int countItemsToGoLook = 8;
  static constexpr int countItemsNoBulletHole = 0;

  // Surfaces blood lands on: "Ground" to "Concrit" (not "allMaterjals").
  static bool findHitItem(std::string_view tag);
  // Surfaces whose impact makes people come and look: all eight.
  static bool findHitItemToGoLook(std::string_view tag);
  // The list is empty: always false.
  static bool findHitItemNoBulletHole(std::string_view tag);
};
