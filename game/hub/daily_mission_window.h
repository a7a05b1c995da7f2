#pragma once
// The daily missions' full-screen window: one row per goal with its progress, reward amount and
// reward picture, and the countdown to the next set. The countdown counts to the hub's daily
// boundary on the hub's clock; when it runs out it asks the hub for the day's check (the same one
// the hub runs every five seconds) and shows the new set.

#include <string_view>
#include <vector>

#include "game/hub/daily_missions_cretor.h"
#include "platform/render/sprite.h"
#include "platform/scene/component.h"
#include "platform/scene/game_object.h"
#include "platform/time/routine.h"
#include "platform/ui/graphic.h"

class DailyMissions;

class DailyMissionWindow : public plat::ComponentT<DailyMissionWindow> {
 public:
  static constexpr std::string_view kTypeName = "DailyMissionWindow";
  static constexpr std::string_view missionDayliTextMissionIn = "Next daily mission in:";

  const plat::Sprite* iGold = nullptr;
  const plat::Sprite* iMoney = nullptr;
  const plat::Sprite* iXp = nullptr;
  plat::Ref<plat::GameObject> missionFullScreanRow;
  std::vector<plat::Ref<plat::GameObject>> missionsFullScrean;
  plat::Ref<plat::Text> tiTimeToNextMisson;  // the child "TimeToNextMission" when not set
  plat::Ref<DailyMissions> parent;
  bool refreshed = false;

  // Rows for the goals under "GroupMission", then the countdown.
  void showMissionsOnFullScrean(const std::vector<DailyMissionsCretor>& missions, DailyMissions* parent);
  void destroyRows();
  // The countdown text for seconds left: hours and minutes as a clock, the seconds unpadded.
  static std::string countdownText(std::int64_t secondsLeft);

  void visitFields(plat::FieldVisitor& v) override;

 private:
  plat::Routine printTextToNextMission();
  plat::RoutineHandle countdown_;
};
