#pragma once
// The build-queue rows of the two stations as the server stores them: one row per item being built
// or waiting, with its start and how it was paid.

#include <cstdint>
#include <string>
#include <vector>

#include "game/profile/gun_item.h"
#include "game/profile/parts_item.h"
#include "game/workshop/item_info.h"
#include "platform/core/wall_clock.h"

class MechanicQueue {
 public:
  std::int32_t gun = 0;  // the owned rifle row this build produces
  std::string mechanic;  // the rifle station's row id
  plat::TimePoint startBuild;
  bool boughtType = false;  // true: paid with gold
  std::string IDGun;        // the owned rifle row as text (short form)
  std::string name;         // object name of the catalogue rifle: the key of every lookup
  std::string QueueId;      // the row's id on the server; empty until it answers

  MechanicQueue();

  std::int32_t gGunID() const { return gun; }
  void gGunID(std::int32_t v) { gun = v; }
  const std::string& gMechanicStation() const { return mechanic; }
  void gMechanicStation(std::string v) { mechanic = std::move(v); }
  plat::TimePoint gStartBuild() const { return startBuild; }
  void gStartBuild(plat::TimePoint v) { startBuild = v; }
  bool gBoughtType() const { return boughtType; }
  void gBoughtType(bool v) { boughtType = v; }
  const std::string& gIdGun() const { return IDGun; }
  void gIdGun(std::string v) { IDGun = std::move(v); }
  const std::string& gName() const { return name; }
  void gName(std::string v) { name = std::move(v); }
  const std::string& gQueueId() const { return QueueId; }
  void gQueueId(std::string v) { QueueId = std::move(v); }

  // The add-row payload: the owned rifle's insert form, then station id, start and payment.
  std::string SaveNewData(const GunItem& gunRow, const std::string& idMain) const;
  // IDGun$station$start$payment.
  std::string SaveNewData() const;
  // The start as date-time text.
  std::string updateData() const;
  std::string SaveData() const { return updateData(); }
  void updateData(const itemInfo& item) { startBuild = item.startBuild; }
  void UpdateBuildingStart(plat::TimePoint start) { startBuild = start; }
  // One row of the rifle queue list: gun, station, start, payment, name, queue id. Returns false,
  // changing nothing, for a row with fewer than 6 fields; a malformed number or date-time throws
  // FormatError.
  bool setDataFromServ(const std::vector<std::string>& fields);
  void setData(const itemInfo& item, const std::string& objectName, const std::string& stationId, bool bought,
               std::int32_t idPart);
  // The add-row answer: field 1 is the owned row's id, field 2 the queue row's id.
  void AddIDQueue(const std::vector<std::string>& fields);
  const std::string& DeleteRow() const { return QueueId; }
};

class PartsQueue {
 public:
  std::string QueueId;
  std::int32_t partsId = 0;  // the owned part row this build produces
  std::string partsStat;     // the parts station's row id
  plat::TimePoint startBuild;
  bool boughtType = false;
  std::string sitemName;  // object name of the catalogue part: the key of every lookup
  std::string ItemType;   // the part kind as decimal text

  PartsQueue();

  const std::string& gQueueId() const { return QueueId; }
  void gQueueId(std::string v) { QueueId = std::move(v); }
  std::int32_t gpartsId() const { return partsId; }
  void gpartsId(std::int32_t v) { partsId = v; }
  const std::string& gpartsStatIon() const { return partsStat; }
  void gpartsStatIon(std::string v) { partsStat = std::move(v); }
  plat::TimePoint gStartBuild() const { return startBuild; }
  void gStartBuild(plat::TimePoint v) { startBuild = v; }
  bool gBoughtType() const { return boughtType; }
  void gBoughtType(bool v) { boughtType = v; }
  const std::string& ItemName() const { return sitemName; }
  void ItemName(std::string v) { sitemName = std::move(v); }
  const std::string& gItemType() const { return ItemType; }
  void gItemType(std::string v) { ItemType = std::move(v); }

  // The add-row payload: part name, kind, main id, station id, start, payment.
  std::string SaveNewData(const PartsItem& part, const std::string& idMain) const;
  // partsId$station$start$payment.
  std::string SaveNewData() const;
  std::string updateData() const;
  std::string SaveData() const { return updateData(); }
  void updateData(const itemInfo& item) { startBuild = item.startBuild; }
  void UpdateBuildingStart(plat::TimePoint start) { startBuild = start; }
  // One row of the part queue list: part, station, start, payment, name, kind, queue id. Returns
  // false, changing nothing, for a row with fewer than 7 fields.
  bool setDataFromServ(const std::vector<std::string>& fields);
  void setData(const itemInfo& item, const std::string& objectName, const std::string& stationId, bool bought,
               std::int32_t idPart);
  void AddIDQueue(const std::vector<std::string>& fields);
  const std::string& DeleteRow() const { return QueueId; }
};
