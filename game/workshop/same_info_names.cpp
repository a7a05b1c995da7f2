/*
 * Backs the two enumNames overloads with fixed name tables. The argument only selects the overload
 * and its value is not read.
 */
#include <array>

#include "game/workshop/item_info.h"
#include "game/workshop/same_info.h"

namespace {
// In enumerator order, so a name's index is its magCopatible value: "M4" is 1, "wa2000" is 10.
constexpr std::array<std::string_view, 11> kFamilies = {"all",    "M4",  "BoltRifle", "m24", "cal50", "M200",
                                                        "LTR338", "M1a", "ak",        "LRT", "wa2000"};
constexpr std::array<std::string_view, 5> kPartKinds = {"mag", "scope", "bullet", "bipod", "none"};
}  // namespace

std::span<const std::string_view> enumNames(sameInfo::magCopatible) { return kFamilies; }
std::span<const std::string_view> enumNames(itemInfo::partsType) { return kPartKinds; }
