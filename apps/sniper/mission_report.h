#pragma once
// The story of a mission run, one line per event with the game time: shots, reloads, hits,
// deaths, popups, objective changes, the alarm, the end count-down and the won or lost window's
// texts. It listens to the events of the runner, the rifle and the popup list; a new run (a
// restart) is picked up at the end of the frame it appears in.
//
//   world.addSystem<MissionReport>(world, std::cout);
//
//    12.34 s  hit Frank_Lee Head

#include <ostream>
#include <string>

#include "game/mission/game_runner.h"
#include "game/mission/geted_pointst_sc.h"
#include "game/mission/gun_script.h"
#include "platform/scene/world.h"

class MissionReport final : public plat::WorldSystem {
 public:
  MissionReport(plat::World& world, std::ostream& out);

  void afterRoutines(float) override { attach(); }
  // Starts listening to the running mission's runner, rifle and popups (those not yet heard).
  void attach();

 private:
  void line(const std::string& text);
  void listenToRunner(GameRunner& runner);
  void listenToRifle(gunScript& rifle);
  void listenToPopups(GetedPointstSc& popups);
  void reportEndWindow(GameRunner& runner);
  std::string rifleName() const;

  plat::World& world_;
  std::ostream& out_;
  plat::Ref<GameRunner> runner_;
  plat::Ref<gunScript> rifle_;
  plat::Ref<GetedPointstSc> popups_;
  bool objectivesShown_ = false;  // the run's objectives were listed once it started
};
