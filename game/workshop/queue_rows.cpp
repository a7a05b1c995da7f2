/*
 * Turns the rows of two build queues, one for rifles and one for parts, into "$"-separated text
 * and back from split fields. A row is filled either by setData from a catalogue item or by
 * setDataFromServ from a stored record. After setData the row still has its old QueueId, which
 * AddIDQueue then sets from a reply.
 */
#include "game/workshop/queue_rows.h"

#include <fmt/format.h>

#include "game/profile/date_time.h"
#include "game/profile/formater.h"
#include "game/profile/text_fields.h"

using namespace textFields;

MechanicQueue::MechanicQueue() : startBuild(kMinDateTime) {}

// Puts the rifle's own row first, so the three queue values follow however many fields InsertData
// produces.
std::string MechanicQueue::SaveNewData(const GunItem& gunRow, const std::string& idMain) const {
  return fmt::format("{}${}${}${}", gunRow.InsertData(idMain), safeText(mechanic),
                     Formater::FormatTime(startBuild), boolText(boughtType));
}

// Names the rifle by IDGun alone; these four values have the same order as fields 0 to 3 in
// setDataFromServ.
std::string MechanicQueue::SaveNewData() const {
  return fmt::format("{}${}${}${}", safeText(IDGun), safeText(mechanic), Formater::FormatTime(startBuild),
                     boolText(boughtType));
}

std::string MechanicQueue::updateData() const { return Formater::FormatTime(startBuild); }

// Both conversions run before the first assignment, so a short record, or a conversion that
// throws, leaves the row unchanged.
bool MechanicQueue::setDataFromServ(const std::vector<std::string>& fields) {
  if (fields.size() < 6) return false;
  std::int32_t id = parseInt32(fields[0]);
  plat::TimePoint start = Formater::FormatTime(fields[2]);  // empty: the minimum date-time
  gun = id;
  IDGun = fields[0];
  mechanic = fields[1];
  startBuild = start;
  boughtType = readBool(fields[3]);
  name = fields[4];
  QueueId = fields[5];
  return true;
}

// The number and its text form must agree: idPart 12 gives gun 12 and IDGun "12".
void MechanicQueue::setData(const itemInfo& item, const std::string& objectName, const std::string& stationId,
                            bool bought, std::int32_t idPart) {
  gun = idPart;
  IDGun = std::to_string(idPart);
  mechanic = stationId;
  startBuild = item.startBuild;
  boughtType = bought;
  name = objectName;
}

void MechanicQueue::AddIDQueue(const std::vector<std::string>& fields) {
  if (fields.size() >= 2) QueueId = fields[1];
}

PartsQueue::PartsQueue() : startBuild(kMinDateTime) {}

// Writes the part's name and kind number inline, since no partsId is used here.
std::string PartsQueue::SaveNewData(const PartsItem& part, const std::string& idMain) const {
  return fmt::format("{}${}${}${}${}${}", safeText(part.nameParts), int(part.type), safeText(idMain),
                     safeText(partsStat), Formater::FormatTime(startBuild), boolText(boughtType));
}

std::string PartsQueue::SaveNewData() const {
  return fmt::format("{}${}${}${}", partsId, safeText(partsStat), Formater::FormatTime(startBuild),
                     boolText(boughtType));
}

std::string PartsQueue::updateData() const { return Formater::FormatTime(startBuild); }

// Needs seven fields, one more than a rifle row, because ItemType sits before QueueId.
bool PartsQueue::setDataFromServ(const std::vector<std::string>& fields) {
  if (fields.size() < 7) return false;
  std::int32_t id = parseInt32(fields[0]);
  plat::TimePoint start = Formater::FormatTime(fields[2]);
  partsId = id;
  partsStat = fields[1];
  startBuild = start;
  boughtType = readBool(fields[3]);
  sitemName = fields[4];
  ItemType = fields[5];
  QueueId = fields[6];
  return true;
}

void PartsQueue::setData(const itemInfo& item, const std::string& objectName, const std::string& stationId,
                         bool bought, std::int32_t idPart) {
  partsId = idPart;
  partsStat = stationId;
  startBuild = item.startBuild;
  boughtType = bought;
  sitemName = objectName;
  ItemType = std::to_string(int(item.typeOfItem));
}

// Field 1 is the queue id; a shorter reply keeps the present QueueId.
void PartsQueue::AddIDQueue(const std::vector<std::string>& fields) {
  if (fields.size() >= 2) QueueId = fields[1];
}
