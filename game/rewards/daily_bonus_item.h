#pragma once
// One day card of the daily bonus window: the day, the bonus's name, amount and picture, and the
// marks for today's card and for the days already received.

#include <string_view>
#include <vector>

#include "game/rewards/daily_bonus_info.h"
#include "platform/scene/component.h"
#include "platform/scene/game_object.h"

class DailyBonusItem : public plat::ComponentT<DailyBonusItem> {
 public:
  static constexpr std::string_view kTypeName = "DailyBonusItem";

  std::vector<plat::Ref<plat::GameObject>> selectedDayItems{1};  // shown on today's card
  plat::Ref<plat::GameObject> recivedDay;                        // the received mark

  void visitFields(plat::FieldVisitor& v) override {
    v("selectedDayItems", selectedDayItems)("recivedDay", recivedDay);
  }

  void SetItemInfo(const DailyBonusInfo& info);
  void SelectedDay();
  void RecivedDay();
  void EmptyVindow();
};
