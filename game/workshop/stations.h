#pragma once
// The two workshop stations as the server stores them: level, running upgrade, row id, and the
// station's build queue. MechanicStation builds rifles, PartsStation scopes, magazines, bullets
// and bipods.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/workshop/item_info.h"
#include "game/workshop/queue_rows.h"
#include "platform/core/wall_clock.h"

// A queue request ready for the server channel: the owner field and the payload.
struct QueueRowRequest {
  std::string owner;    // "lkqp897"
  std::string payload;  // "UseDat"
};

class MechanicStation {
 public:
  std::vector<::MechanicQueue> MechanicQueue;
  std::int32_t level = 0;
  plat::TimePoint startUpgrading;  // the minimum date-time: no upgrade runs
  std::string MechanicId;
  bool boughtType = false;  // the running upgrade was paid with gold

  MechanicStation();

  std::int32_t gLevel() const { return level; }
  void gLevel(std::int32_t v) { level = v; }
  plat::TimePoint gStartUpgrading() const { return startUpgrading; }
  void gStartUpgrading(plat::TimePoint v) { startUpgrading = v; }
  const std::string& gMechanicId() const { return MechanicId; }
  void gMechanicId(std::string v) { MechanicId = std::move(v); }
  bool gBoughtType() const { return boughtType; }
  void gBoughtType(bool v) { boughtType = v; }

  // level$upgrade start$payment.
  std::string SaveData() const;
  // level, upgrade start (empty keeps the stored one), row id, payment; fewer than 4 fields change
  // nothing; a malformed level or date-time throws FormatError and changes nothing.
  void setDataFromServ(const std::vector<std::string>& fields);
  // Takes the hub's level and upgrade start of this station, and the payment, right before the
  // station row is sent.
  void updateData(std::int32_t hubLevel, plat::TimePoint hubUpgradeStart, bool bought);
  // The upgrade has finished: one level up, no upgrade running; the payment field then tells
  // "1" when the upgrade was waited out and "0" when it was skipped with gold.
  void finishUpgrade(bool skippedWithGold);

  void AddGunToQueue(const std::vector<std::string>& rows);
  void AddGunToQueue(const itemInfo& item, const std::string& objectName, bool bought, std::int32_t idPart);
  ::MechanicQueue* FindRowInQueue(const std::string& name);
  std::string FindRowToRemoveQueue(const std::string& name);
  std::string FindRowOfQueueID(const std::string& name) const;
  ::MechanicQueue* FindRowOfQueueAndUpdate(const std::string& name, const std::string& buildTime);

  // The queue-row delete request (the row is removed locally in any case); none when the row has no
  // server id, so no request ever names an empty row.
  std::optional<QueueRowRequest> removeRowRequest(const std::string& name);
  // The queue-row start update request (the start is stored locally in any case); none when there is
  // no row or it has no server id.
  std::optional<QueueRowRequest> updateRowRequest(const std::string& name, const std::string& buildTime);
};

class PartsStation {
 public:
  std::vector<PartsQueue> partsQueue;
  std::int32_t level = 0;
  plat::TimePoint startUpgrading;
  std::string PartsStatId;
  bool boughtType = false;

  PartsStation();

  std::int32_t gLevel() const { return level; }
  void gLevel(std::int32_t v) { level = v; }
  plat::TimePoint gStartUpgrading() const { return startUpgrading; }
  void gStartUpgrading(plat::TimePoint v) { startUpgrading = v; }
  const std::string& gPartsStatId() const { return PartsStatId; }
  void gPartsStatId(std::string v) { PartsStatId = std::move(v); }
  bool gBoughtType() const { return boughtType; }
  void gBoughtType(bool v) { boughtType = v; }

  std::string SaveData() const;
  void setDataFromServ(const std::vector<std::string>& fields);
  void updateData(std::int32_t hubLevel, plat::TimePoint hubUpgradeStart, bool bought);
  void finishUpgrade(bool skippedWithGold);

  void AddPartsToQueue(const std::vector<std::string>& rows);
  void AddPartToQueue(const itemInfo& item, const std::string& objectName, bool bought, std::int32_t idPart);
  PartsQueue* FindRowInQueue(const std::string& name);
  std::string FindRowToRemoveQueue(const std::string& name);
  std::string FindRowOfQueueID(const std::string& name) const;
  PartsQueue* FindRowOfQueueAndUpdate(const std::string& name, const std::string& buildTime);

  std::optional<QueueRowRequest> removeRowRequest(const std::string& name);
  std::optional<QueueRowRequest> updateRowRequest(const std::string& name, const std::string& buildTime);
};

// One row of a station's upgrade table; row n (from 1) is the upgrade from level n to n + 1.
class UpgradeTimeAndPrice {
 public:
  std::int32_t PriceMoney = 0;
  std::int32_t PriceGold = 0;
  std::int32_t TimeInSec = 0;
};
