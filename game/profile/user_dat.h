#pragma once
// The player record: the in-memory copy of the account as the game server stores it, with the
// owned rifles and parts and every text form that travels to and from the server.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/profile/gun_item.h"
#include "game/profile/parts_item.h"
#include "game/profile/workshop_item_names.h"
#include "platform/core/wall_clock.h"

class UserDat {
 public:
  std::vector<PartsItem> partsB;
  std::vector<GunItem> gunB;
  std::int32_t userId = 0;
  std::optional<std::string> userN;
  std::optional<std::string> idMain;
  std::int32_t xpPoints = 0;
  std::int32_t money = 0;
  std::int32_t gold = 0;
  std::int32_t missionInfo = 0;
  bool buyedPlayingMachine = false;
  std::string startBuildPlayingMachine;
  std::int32_t guideFinished = 0;
  std::string lastLogInTime;
  std::int32_t daysPlayingInRow = 0;
  std::string buyedBonus;
  std::string timeBuyedBonus;
  std::int32_t friendAdded = 0;
  std::optional<std::string> missionFinished;
  bool dataChanged = false;

  // Properties: each reads or writes its one field and nothing else.
  const std::optional<std::string>& userNa() const { return userN; }
  void userNa(std::optional<std::string> v) { userN = std::move(v); }
  std::int32_t user() const { return userId; }
  void user(std::int32_t v) { userId = v; }
  const std::optional<std::string>& gIdMain() const { return idMain; }
  void gIdMain(std::optional<std::string> v) { idMain = std::move(v); }
  std::int32_t gXpPoints() const { return xpPoints; }
  void gXpPoints(std::int32_t v) { xpPoints = v; }
  std::int32_t gGold() const { return gold; }
  void gGold(std::int32_t v) { gold = v; }
  std::int32_t gMoney() const { return money; }
  void gMoney(std::int32_t v) { money = v; }
  std::int32_t gMissionInfo() const { return missionInfo; }
  void gMissionInfo(std::int32_t v) { missionInfo = v; }
  bool gBuyedPlayingMachine() const { return buyedPlayingMachine; }
  void gBuyedPlayingMachine(bool v) { buyedPlayingMachine = v; }
  const std::string& gStartBuildPlayingMachine() const { return startBuildPlayingMachine; }
  void gStartBuildPlayingMachine(std::string v) { startBuildPlayingMachine = std::move(v); }
  std::int32_t gGuideFinished() const { return guideFinished; }
  void gGuideFinished(std::int32_t v) { guideFinished = v; }
  const std::string& gLstLogInTime() const { return lastLogInTime; }
  void gLstLogInTime(std::string v) { lastLogInTime = std::move(v); }
  std::int32_t gDaysPlayingInRow() const { return daysPlayingInRow; }
  void gDaysPlayingInRow(std::int32_t v) { daysPlayingInRow = v; }
  const std::string& gBuyedBonus() const { return buyedBonus; }
  void gBuyedBonus(std::string v) { buyedBonus = std::move(v); }
  const std::string& gTimeBuyedBonus() const { return timeBuyedBonus; }
  void gTimeBuyedBonus(std::string v) { timeBuyedBonus = std::move(v); }
  std::int32_t gFriendAdded() const { return friendAdded; }
  void gFriendAdded(std::int32_t v) { friendAdded = v; }
  const std::optional<std::string>& gMissionFinished() const { return missionFinished; }
  void gMissionFinished(std::optional<std::string> v) { missionFinished = std::move(v); }

  // Text forms sent to the server.
  std::string SaveData() const;
  std::string UpdateMainDat() const;
  std::string UpdatePlayingMachine() const;
  std::string UpdateDaysOfPlaying() const;
  std::string UpdateGuideInfo() const;
  std::string UpdateBuyedBonus() const;

  // The main row from the server, split at "$": needs 13 fields, else nothing changes. A number
  // field that is not a decimal number throws FormatError and nothing changes.
  void setDataFromServ(const std::vector<std::string>& fields);

  // Record updates made before the matching request is sent.
  void UpdateMainData(std::int32_t money, std::int32_t gold, std::int32_t xp, bool buyedPlayingMachine,
                      std::string startBuildPlayingMachine, std::int32_t guideFinished,
                      std::string LastLoginTime, std::int32_t daysPlayingInRow, std::string buyedBonus,
                      std::string TimeBuyedBonus);
  void UpdateMainDatXp(std::int32_t money, std::int32_t gold, std::int32_t xp);
  void UpdatePlayingMachineData(bool builded, plat::TimePoint buildingStart);
  void UpdateDaysOfPlaying(std::int32_t daysOfPlaying, plat::TimePoint LastLogIn);
  void UpdateGiudeInfo(std::int32_t guideInfo);
  void UpdateBuyedBonus(std::string buyedBonus, std::string startBuyedBonus);

  // List responses: one item per row, appended in the server's order. An empty answer (no text at
  // all) holds no row; a row with too few fields still gives an item with default values.
  void AddGuns(const std::vector<std::string>& rows);
  void AddParts(const std::vector<std::string>& rows);
  void AddGunsFromAnswer(const std::string& answer);
  // A list answer of a new load replaces the list, so loading the account again never doubles it.
  void ClearGuns() { gunB.clear(); }
  void ClearParts() { partsB.clear(); }
  void AddPartsFromAnswer(const std::string& answer);

  void AddPart(const WorkshopItemNames& item, bool building);
  void AddGun(const WorkshopItemNames& item, bool selectedGun, bool bilding);
  void AddGun(const std::string& name);

  std::int32_t GetPartsId(const std::string& name) const;
  std::int32_t GetGunId(const std::string& name) const;
  std::string FindRowOfPartsID(const std::string& name) const;
  std::string FindRowOfGun(const std::string& name) const;
  PartsItem* FindRowOfParts(const std::string& name);
  GunItem* FindRowOfGunGetClass(const std::string& name);
  PartsItem* FindRowOfPartsById(std::int32_t ID);
  void RemoveRowFromParts(const std::vector<std::string>& fields);
  void RemoveRowFromGun(const std::vector<std::string>& fields);
  void FindAndRemoveRemoveRowFromParts(const std::string& name);
  void FindAndRemoveRemoveRowFromGun(const std::string& name);
  void SetPartsBuilded(const WorkshopItemNames& item);
  void SetGunBuilded(const std::string& name);
  void UpdateDataOfGun(const std::string& name, const WorkshopItemNames& item);
  void SetSelectedGun(const std::string& name);
  std::string findSelectedGun() const;

 private:
  // partsId of the owned part with that name; -1 when the name is empty or no part has it.
  std::int32_t fittedPartId(const std::string& name) const;
};
