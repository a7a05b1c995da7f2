#pragma once
// One day's bonus of the daily streak, a record of the resource folder "DayliBonus/": its day in
// the streak, what it pays (money, gold or a timed bonus of the gold shop, by name) and how much,
// as the decimal text the card shows.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "game/hub/animations_to_play.h"
#include "platform/render/sprite.h"
#include "platform/scene/fields.h"

std::span<const std::string_view> enumNames(animationsToPlay::Awards);

class DailyBonusInfo {
 public:
  static constexpr std::string_view kTypeName = "DailyBonusInfo";

  std::string Name;
  std::string bonusName;  // shown on the card; a game bonus's gold-shop item name
  animationsToPlay::Awards awardsTipe = animationsToPlay::Awards::money;
  std::string award;  // the amount as decimal text
  std::int32_t day = 0;
  const plat::Sprite* image = nullptr;

  void visitFields(plat::FieldVisitor& v) {
    v("Name", Name)("bonusName", bonusName)("awardsTipe", awardsTipe)("award", award)("day", day)("image",
                                                                                                  image);
  }

  // The amount read as a decimal integer; none for any other text.
  std::optional<std::int32_t> amount() const;
};
