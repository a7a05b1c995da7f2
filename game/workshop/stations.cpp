/*
 * Keeps the build queues and upgrade state of both workshop stations and turns queue changes into
 * server requests. The station classes hand their queues to shared templates, which read a row's
 * name through keyOf and act on the first match. Rows enter either as received field lists or from
 * a build started locally; in the second case the station's row id is passed along, so it must be
 * set first. The request functions change the local queue, then return what to send.
 */
#include "game/workshop/stations.h"

#include <algorithm>

#include <fmt/format.h>

#include "game/profile/date_time.h"
#include "game/profile/format_error.h"
#include "game/profile/formater.h"
#include "game/profile/text_fields.h"

using namespace textFields;

namespace {

const std::string& keyOf(const MechanicQueue& row) { return row.name; }
const std::string& keyOf(const PartsQueue& row) { return row.sitemName; }

// The pointer reaches into the vector, so it holds only until a row is added or removed. Null
// means no row has this name.
template <class Row>
Row* findRow(std::vector<Row>& rows, const std::string& name) {
  for (auto& row : rows)
    if (keyOf(row) == name) return &row;
  return nullptr;
}

// An empty result means either that no row matched or that the matched row had no server id yet;
// in the second case the row is still erased.
template <class Row>
std::string removeRow(std::vector<Row>& rows, const std::string& name) {
  auto it = std::find_if(rows.begin(), rows.end(), [&](const Row& r) { return keyOf(r) == name; });
  if (it == rows.end()) return "";
  // Copied out first, because erase destroys the row or moves a later one into its place.
  std::string id = it->QueueId;
  rows.erase(it);
  return id;
}

// Text that fails to parse stores the minimum date-time instead of keeping the old start, and the
// row is still returned, so the caller is not told. Null means only that no row matched.
template <class Row>
Row* updateRow(std::vector<Row>& rows, const std::string& name, const std::string& buildTime) {
  Row* row = findRow(rows, name);
  if (!row) return nullptr;
  plat::TimePoint start = kMinDateTime;
  try {
    start = Formater::FormatTime(buildTime);
  } catch (const FormatError&) {
    start = kMinDateTime;
  }
  row->startBuild = start;
  return row;
}

// Appends to the rows already held without comparing names. Empty texts and rows that
// setDataFromServ refuses are skipped, while a FormatError from it ends the loop with the earlier
// rows already added.
template <class Row>
void addRows(std::vector<Row>& rows, const std::vector<std::string>& listRows) {
  for (const auto& text : listRows) {
    if (text.empty()) continue;
    Row row;
    if (row.setDataFromServ(split(text, kFieldSeparator))) rows.push_back(std::move(row));
  }
}

template <class Row>
std::optional<QueueRowRequest> removeRequest(std::vector<Row>& rows, const std::string& name) {
  std::string id = removeRow(rows, name);
  if (id.empty()) return std::nullopt;
  return QueueRowRequest{id, ""};
}

template <class Row>
std::optional<QueueRowRequest> updateRequest(std::vector<Row>& rows, const std::string& name,
                                             const std::string& buildTime) {
  Row* row = updateRow(rows, name, buildTime);
  if (!row || row->QueueId.empty()) return std::nullopt;
  // Built after the update, so the payload carries the new start, or the minimum date-time when
  // buildTime did not parse.
  return QueueRowRequest{row->QueueId, row->updateData()};
}

// A station row parsed in full before a station copies it. An empty date field leaves start unset,
// which tells the station to keep its own.
struct StationRow {
  std::int32_t level;
  std::optional<plat::TimePoint> start;
  std::string id;
  bool gold;
};

// The received station row; nullopt when it is too short. Numbers and dates are checked first.
std::optional<StationRow> readStationRow(const std::vector<std::string>& fields) {
  if (fields.size() < 4) return std::nullopt;
  StationRow row{parseInt32(fields[0]), std::nullopt, fields[2], readBool(fields[3])};
  if (!fields[1].empty()) row.start = Formater::FormatTime(fields[1]);
  return row;
}

// The dollar signs are literal separators: level 3 gives 3, $, the start text, $ and the payment
// text.
std::string stationText(std::int32_t level, plat::TimePoint start, bool gold) {
  return fmt::format("{}${}${}", level, Formater::FormatTime(start), boolText(gold));
}

}  // namespace

MechanicStation::MechanicStation() : startUpgrading(kMinDateTime) {}

std::string MechanicStation::SaveData() const { return stationText(level, startUpgrading, boughtType); }

void MechanicStation::setDataFromServ(const std::vector<std::string>& fields) {
  auto row = readStationRow(fields);
  if (!row) return;
  level = row->level;
  if (row->start) startUpgrading = *row->start;
  MechanicId = row->id;
  boughtType = row->gold;
}

void MechanicStation::updateData(std::int32_t hubLevel, plat::TimePoint hubUpgradeStart, bool bought) {
  level = hubLevel;
  startUpgrading = hubUpgradeStart;
  boughtType = bought;
}

// Call this once per finished upgrade: each call adds a level without checking that an upgrade was
// running.
void MechanicStation::finishUpgrade(bool skippedWithGold) {
  ++level;
  startUpgrading = kMinDateTime;
  boughtType = !skippedWithGold;
}

void MechanicStation::AddGunToQueue(const std::vector<std::string>& rows) { addRows(MechanicQueue, rows); }

// Inside the class the member MechanicQueue hides the type of that name, so the type needs the
// leading ::.
void MechanicStation::AddGunToQueue(const itemInfo& item, const std::string& objectName, bool bought,
                                    std::int32_t idPart) {
  ::MechanicQueue row;
  row.setData(item, objectName, MechanicId, bought, idPart);
  MechanicQueue.push_back(std::move(row));
}

::MechanicQueue* MechanicStation::FindRowInQueue(const std::string& name) {
  return findRow(MechanicQueue, name);
}

std::string MechanicStation::FindRowToRemoveQueue(const std::string& name) {
  return removeRow(MechanicQueue, name);
}

// Leaves the row queued, unlike FindRowToRemoveQueue. Empty covers both a missing row and one
// without a server id.
std::string MechanicStation::FindRowOfQueueID(const std::string& name) const {
  for (const auto& row : MechanicQueue)
    if (row.name == name) return row.QueueId;
  return "";
}

::MechanicQueue* MechanicStation::FindRowOfQueueAndUpdate(const std::string& name,
                                                          const std::string& buildTime) {
  return updateRow(MechanicQueue, name, buildTime);
}

std::optional<QueueRowRequest> MechanicStation::removeRowRequest(const std::string& name) {
  return removeRequest(MechanicQueue, name);
}

std::optional<QueueRowRequest> MechanicStation::updateRowRequest(const std::string& name,
                                                                 const std::string& buildTime) {
  return updateRequest(MechanicQueue, name, buildTime);
}

PartsStation::PartsStation() : startUpgrading(kMinDateTime) {}

std::string PartsStation::SaveData() const { return stationText(level, startUpgrading, boughtType); }

// Follows the rifle station's field order and its rule for an empty start, with the id kept in
// PartsStatId.
void PartsStation::setDataFromServ(const std::vector<std::string>& fields) {
  auto row = readStationRow(fields);
  if (!row) return;
  level = row->level;
  if (row->start) startUpgrading = *row->start;
  PartsStatId = row->id;
  boughtType = row->gold;
}

void PartsStation::updateData(std::int32_t hubLevel, plat::TimePoint hubUpgradeStart, bool bought) {
  level = hubLevel;
  startUpgrading = hubUpgradeStart;
  boughtType = bought;
}

void PartsStation::finishUpgrade(bool skippedWithGold) {
  ++level;
  startUpgrading = kMinDateTime;
  boughtType = !skippedWithGold;
}

void PartsStation::AddPartsToQueue(const std::vector<std::string>& rows) { addRows(partsQueue, rows); }

void PartsStation::AddPartToQueue(const itemInfo& item, const std::string& objectName, bool bought,
                                  std::int32_t idPart) {
  PartsQueue row;
  row.setData(item, objectName, PartsStatId, bought, idPart);
  partsQueue.push_back(std::move(row));
}

PartsQueue* PartsStation::FindRowInQueue(const std::string& name) { return findRow(partsQueue, name); }

std::string PartsStation::FindRowToRemoveQueue(const std::string& name) {
  return removeRow(partsQueue, name);
}

std::string PartsStation::FindRowOfQueueID(const std::string& name) const {
  for (const auto& row : partsQueue)
    if (row.sitemName == name) return row.QueueId;
  return "";
}

PartsQueue* PartsStation::FindRowOfQueueAndUpdate(const std::string& name, const std::string& buildTime) {
  return updateRow(partsQueue, name, buildTime);
}

// The row is already gone from partsQueue on return, so the request holds the id the caller still
// needs for the server.
std::optional<QueueRowRequest> PartsStation::removeRowRequest(const std::string& name) {
  return removeRequest(partsQueue, name);
}

std::optional<QueueRowRequest> PartsStation::updateRowRequest(const std::string& name,
                                                              const std::string& buildTime) {
  return updateRequest(partsQueue, name, buildTime);
}
