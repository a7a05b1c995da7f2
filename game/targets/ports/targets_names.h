#pragma once
// The named targets a mission can ask for; a target person on a map carries one of these.

#include <span>
#include <string>
#include <string_view>

class TargetsNames {
 public:
  enum class name {
    none = 0,
    Sergej_Dolivio = 1,
    Frank_Lee = 2,
    Bob_Usoru = 3,
    Isamu_Shiu = 4,
    Men_with_suitcase = 5
  };
  static constexpr int targetNamesCount = 5;

  name targetName = name::none;

  // The enumerator's own text ("Bob_Usoru"); a value outside the list gives its number.
  static std::string enumName(name n);
  // The text the player sees: the enumerator text with every "_" as a blank ("Bob Usoru").
  static std::string displayName(name n);
};

// Content names of the enumerators, in order.
std::span<const std::string_view> enumNames(TargetsNames::name);
