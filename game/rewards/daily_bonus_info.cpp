/*
 * Names the award kinds for record fields and reads a bonus's amount, turning a parse error into
 * an empty result.
 */
#include "game/rewards/daily_bonus_info.h"

#include "game/profile/text_fields.h"

namespace {
constexpr std::string_view kAwards[] = {"money", "gold", "xp", "gameBonus"};
}  // namespace

std::span<const std::string_view> enumNames(animationsToPlay::Awards) { return kAwards; }

std::optional<std::int32_t> DailyBonusInfo::amount() const {
  try {
    return textFields::parseInt32(award);
  } catch (const std::exception&) {
    return std::nullopt;
  }
}
