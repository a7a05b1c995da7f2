#pragma once
// The daily bonus window: a row of day cards around today's day of the streak, the days before it
// marked received and today's highlighted. Closing it pays today's bonus through the hub, once.

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "game/hub/daily_bonus_panel.h"
#include "game/rewards/daily_bonus_info.h"
#include "platform/scene/component.h"
#include "platform/scene/game_object.h"

class DailyBonus : public plat::ComponentT<DailyBonus>, public DailyBonusPanel {
 public:
  static constexpr std::string_view kTypeName = "DailyBonus";
  // A row that runs out of days from the sixth day on is filled up with empty cards to this many.
  static constexpr std::size_t kCardsInRow = 5;

  plat::Ref<plat::GameObject> showDalyBonusItems;  // the cards' parent
  plat::Ref<plat::GameObject> DalyBonusCard;       // the card template
  plat::Ref<MainGameRuner> runner;
  std::optional<DailyBonusInfo> dailyBonusItem;  // today's bonus, or none
  std::vector<DailyBonusInfo> models;            // every day, by day
  float cardSpacing = 20;                        // between the cards of the row

  void visitFields(plat::FieldVisitor& v) override;
  bool invoke(std::string_view method, std::string_view argument) override;

  // DailyBonusPanel.
  std::int32_t SetDayliBonusInstanteAndReturnCount() override;
  void ShowDayliBonuses(std::int32_t day, MainGameRuner& runner) override;

  void CloseWindow();

 private:
  void layOutRow(plat::Transform& parent);
  bool closed_ = false;
};
