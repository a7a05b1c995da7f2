#pragma once
// Values carried between the hub and a mission map. They are class-wide, so every holder reaches
// the same values; they start zero, false or absent and are never stored across runs.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/hub/daily_missions_cretor.h"
#include "game/mission/mision_info_sc.h"
#include "game/profile/game_settings.h"
#include "game/workshop/item_info.h"

class StaticValue {
 public:
  // Money earned in the mission, for the hub's money animation.
  static std::int32_t getValoeOfMoney() { return ernedMoney; }
  static void getValoeOfMoney(std::int32_t v) { ernedMoney = v; }
  // The offer being played.
  static const std::optional<MisionInfoSc>& setMissionInfo() { return missionInfo; }
  static void setMissionInfo(std::optional<MisionInfoSc> v) { missionInfo = std::move(v); }
  // The hub's settings, carried into the mission; when set they replace the settings of the file.
  static const std::optional<GameSettings>& gameSettings() { return gameSet; }
  static void gameSettings(std::optional<GameSettings> v) { gameSet = std::move(v); }
  static bool setDebug() { return debug; }
  static void setDebug(bool v) { debug = v; }
  // Experience points earned in the mission, for the hub's experience animation.
  static std::int64_t setPlayerLevelXp() { return playerLevelXp; }
  static void setPlayerLevelXp(std::int64_t v) { playerLevelXp = v; }
  static bool BonusBuyed() { return bonusBuyed; }
  static void BonusBuyed(bool v) { bonusBuyed = v; }
  static bool GuideZoom() { return guideZoom; }
  static void GuideZoom(bool v) { guideZoom = v; }

  // The rifle taken into the mission, as object names of its catalogue templates: the rifle and
  // its fitted scope, magazine, bipod and loaded bullet kind (empty when none is fitted). The map
  // finds the records in the catalogue folders by these names.
  struct CarriedRifle {
    std::string gun, scope, mag, bipod, bullet;
    bool operator==(const CarriedRifle&) const = default;
  };
  static const std::optional<CarriedRifle>& SelectedGun() { return selectedGun; }
  // The selected rifle's catalogue record as the hub holds it (its stats and loaded bullet kind),
  // which the mission's view hands to the rifle it mounts.
  static const std::optional<itemInfo>& SelectedGunInfo() { return selectedGunInfo; }
  static void SelectedGun(std::optional<CarriedRifle> v) { selectedGun = std::move(v); }
  // The hub's daily missions, carried into the mission and back with the won run counted in.
  static const std::vector<DailyMissionsCretor>& setDailyMissionInfo() { return dailyMissionInfoStatic; }
  static void setDailyMissionInfo(std::vector<DailyMissionsCretor> v) {
    dailyMissionInfoStatic = std::move(v);
  }

  // Back to the values of a fresh process.
  static void reset();

  static inline std::int32_t ernedMoney = 0;
  static inline std::optional<MisionInfoSc> missionInfo;
  static inline std::optional<GameSettings> gameSet;
  static inline bool debug = false;
  static inline std::int64_t playerLevelXp = 0;
  static inline bool bonusBuyed = false;
  static inline bool guideZoom = false;
  static inline std::optional<CarriedRifle> selectedGun;
  static inline std::optional<itemInfo> selectedGunInfo;
  static inline std::vector<DailyMissionsCretor> dailyMissionInfoStatic;
};
