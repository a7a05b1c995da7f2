/*
 * Gives the roles as text, ordered so that index equals enumerator value.
 */
#include "game/targets/ports/target_stat.h"

#include <array>

namespace {
constexpr std::array<std::string_view, 3> kRoles = {"civilian", "target", "bodyguard"};
}  // namespace

std::span<const std::string_view> enumNames(targetStat::targetPosition) { return kRoles; }
