#pragma once
// The daily missions, on the hub's daily missions button: the day's goals, the star that tells
// whether goals are open, the payout of completed goals, the small window listing the goals and
// the full-screen window with the rewards and the countdown to the next set.
//
// The goals travel into a mission in StaticValue::dailyMissionInfoStatic; the receiver installed
// with installProgressReceiver() counts a won run into that list, which the hub takes back as its
// set when it starts again.

#include <string>
#include <string_view>
#include <vector>

#include "game/hub/daily_missions_cretor.h"
#include "platform/core/math.h"
#include "platform/scene/component.h"
#include "platform/scene/game_object.h"
#include "platform/ui/graphic.h"

class MainGameRuner;

class DailyMissions : public plat::ComponentT<DailyMissions> {
 public:
  static constexpr std::string_view kTypeName = "DailyMissions";

  plat::Color noMissionsColor = plat::Color::white();
  plat::Color MissionsColor = plat::Color::white();
  plat::Ref<plat::GameObject> dailiyMissions;        // template of the small window
  plat::Ref<plat::GameObject> missionRow;            // template of a small-window row
  plat::Ref<plat::GameObject> missionFullScrean;     // template of the full-screen window
  plat::Ref<plat::GameObject> missionFullScreanRow;  // template of a full-screen row
  plat::Ref<plat::Image> star;                       // the child "Star" when not set
  plat::Ref<plat::GameObject> dailiyMissionsB;       // the small window on screen
  std::vector<plat::Ref<plat::GameObject>> missionRows, missionsFullScrean;
  plat::Ref<plat::GameObject> missionsShowWindow;  // the small window's "MissionBackground"
  plat::Ref<plat::GameObject> missionFullScreanB;  // the full-screen window on screen
  std::vector<DailyMissionsCretor> missions;
  plat::Ref<plat::GameObject> canvas;
  plat::Ref<MainGameRuner> runner;
  bool canCloseWindow = true;

  // A new set of one or two goals of different types.
  void GenerateDayliMissions();
  // Binds to the hub, then updates the star (paying completed goals).
  void SetMissions(plat::GameObject* canvas, MainGameRuner* runner);
  // Appends the goals of a saved text; a missing or empty text adds none.
  void SetMissions(std::string_view text);
  std::string sMissionsInfoToSave() const { return ::sMissionsInfoToSave(missions); }
  // Opens the small window; false when it is open already.
  bool ShowMissions(plat::GameObject* canvas, MainGameRuner* runner);
  void OpenMissionFullScrean();
  // The hub's back control on the full-screen window: back to the small window.
  void CallBackButton();
  // The hub's back control on the small window: close it.
  void destroyMissionWindow();
  // Both windows built again from the set (the full-screen one made when it is not on screen).
  void refreshMissionDailyFullScrean();
  // Pays every completed goal not yet paid, then colours the star.
  void SetStarColor();

  // The receiver of won runs: each carried goal whose type the run satisfies advances by one,
  // never beyond its target. It holds nothing of the hub, so it outlives the hub's scene.
  static void installProgressReceiver();
  static void advanceCarried(const WonRunFacts& facts);

  void awake() override;
  void visitFields(plat::FieldVisitor& v) override;

 private:
  void fillSmallRows();
  void destroyRows(std::vector<plat::Ref<plat::GameObject>>& rows);
  void wireBack(void (DailyMissions::*action)());
};
