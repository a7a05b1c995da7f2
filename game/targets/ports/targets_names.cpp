/*
 * Turns a named target into text: enumName gives the enumerator's spelling, displayName derives
 * the player's version from it, and enumNames exposes the whole table.
 */
#include "game/targets/ports/targets_names.h"

#include <algorithm>
#include <array>

namespace {
constexpr std::array<std::string_view, 6> kTargetNames = {"none",      "Sergej_Dolivio", "Frank_Lee",
                                                          "Bob_Usoru", "Isamu_Shiu",     "Men_with_suitcase"};
}  // namespace

std::string TargetsNames::enumName(name n) {
  switch (n) {
    case name::none:
      return "none";
    case name::Sergej_Dolivio:
      return "Sergej_Dolivio";
    case name::Frank_Lee:
      return "Frank_Lee";
    case name::Bob_Usoru:
      return "Bob_Usoru";
    case name::Isamu_Shiu:
      return "Isamu_Shiu";
    case name::Men_with_suitcase:
      return "Men_with_suitcase";
  }
  // A value cast from outside the list lands here, so 7 gives "7", which displayName passes on
  // unchanged.
  return std::to_string(int(n));
}

std::string TargetsNames::displayName(name n) {
  std::string text = enumName(n);
  std::replace(text.begin(), text.end(), '_', ' ');
  return text;
}

std::span<const std::string_view> enumNames(TargetsNames::name) { return kTargetNames; }
