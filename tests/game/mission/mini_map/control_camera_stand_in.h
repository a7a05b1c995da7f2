#pragma once
// A small view controller for maps played before the full one exists: it mounts the rifle,
// measures the distance along the scope's axis (on Easy), fires and reloads, starts the run
// clock, and keeps the score text, the popups and the arrow count. Replaced by ControlCamera.

#include <optional>
#include <string>
#include <vector>

#include "game/mission/bullets.h"
#include "game/profile/game_settings.h"
#include "game/targets/ports/mission_view.h"
#include "game/workshop/item_info.h"

class gunScript;

class ControlCameraStandIn : public plat::ComponentT<ControlCameraStandIn, MissionView> {
 public:
  static constexpr std::string_view kTypeName = "ControlCameraStandIn";

  std::vector<Bullets> gunBulletList;
  int minAlowdBullets = -1;
  std::string scoreText;
  std::vector<std::string> popups;  // every popup line shown, in order
  int arrowsOnScrean = 0;
  int mainTargetIconShown = 0;  // times the named target's icon was put on the scope
  int actionsEnded = 0;         // shots and reloads whose animation has ended
  const plat::Texture* scopeBlure = nullptr;
  GameSettings::gameDiffic dificulty = GameSettings::gameDiffic::Easy;
  // The rifle chosen in the hub; set before the map starts.
  std::optional<itemInfo> rifle;
  std::optional<int> magazineBullets;

  void awake() override;
  void start() override;
  void update() override;
  void onDestroy() override;

  bool Fire();
  bool Reload();

  void printScore(int score, const std::string& text) override;
  void setArrowsOnScrean(int count) override { arrowsOnScrean = count; }
  void ShowMainTargetIconeOnScope() override { ++mainTargetIconShown; }
  void playSound(const plat::AudioClip* clip) override;
  void onEndOfReload() override { ++actionsEnded; }
  void setScopeBlure(const plat::Texture* picture) override { scopeBlure = picture; }
  MainGunClass* gun() const override;
  gunScript* rifleScript() const { return gun_.get(); }

  bool invoke(std::string_view method, std::string_view argument) override;
  void visitFields(plat::FieldVisitor& v) override;

 private:
  plat::Ref<gunScript> gun_;
  double lastShot_ = 0;
  bool minBulletsUset_ = true;
};
