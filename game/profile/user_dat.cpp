/*
 * Holds the account record in memory, fills it from server rows and produces the texts sent back.
 * Incoming list answers are split into rows at ";" and into fields at "$", and each row becomes an
 * item in gunB or partsB. Rifles refer to their fitted parts by partsId, while callers mostly use
 * names, so the name lookups over the two lists join the two. The update methods change only this
 * record; the matching text method must be called afterwards to get the new values as text.
 */
#include "game/profile/user_dat.h"

#include <algorithm>

#include <fmt/format.h>

#include "game/profile/formater.h"
#include "game/profile/text_fields.h"

using namespace textFields;

// These 11 fields have the same order as the first 11 that setDataFromServ reads; the incoming row
// adds idMain and friendAdded after them.
std::string UserDat::SaveData() const {
  return fmt::format("{}${}${}${}${}${}${}${}${}${}${}", money, gold, xpPoints, missionInfo,
                     boolText(buyedPlayingMachine), safeText(startBuildPlayingMachine), guideFinished,
                     safeText(lastLogInTime), daysPlayingInRow, safeText(buyedBonus),
                     safeText(timeBuyedBonus));
}

std::string UserDat::UpdateMainDat() const { return fmt::format("{}${}${}", money, gold, xpPoints); }

std::string UserDat::UpdatePlayingMachine() const {
  return fmt::format("{}${}", boolText(buyedPlayingMachine), safeText(startBuildPlayingMachine));
}

std::string UserDat::UpdateDaysOfPlaying() const {
  return fmt::format("{}${}", daysPlayingInRow, safeText(lastLogInTime));
}

std::string UserDat::UpdateGuideInfo() const { return std::to_string(guideFinished); }

std::string UserDat::UpdateBuyedBonus() const {
  return fmt::format("{}${}", safeText(buyedBonus), safeText(timeBuyedBonus));
}

void UserDat::setDataFromServ(const std::vector<std::string>& fields) {
  if (fields.size() < 13) return;
  // Every number is read before anything is stored, so a malformed row leaves the record whole.
  std::int32_t m = parseInt32(fields[0]);
  std::int32_t g = parseInt32(fields[1]);
  std::int32_t xp = parseInt32(fields[2]);
  std::int32_t mi = parseInt32(fields[3]);
  std::int32_t guide = parseInt32(fields[6]);
  std::int32_t days = parseInt32(fields[8]);
  std::int32_t friends = parseInt32(fields[12]);
  money = m;
  gold = g;
  xpPoints = xp;
  missionInfo = mi;
  buyedPlayingMachine = readBool(fields[4]);
  startBuildPlayingMachine = fields[5];
  guideFinished = guide;
  lastLogInTime = fields[7];
  daysPlayingInRow = days;
  buyedBonus = fields[9];
  timeBuyedBonus = fields[10];
  idMain = fields[11];
  friendAdded = friends;
}

// Covers the main fields only: idMain, friendAdded and the two item lists stay as they are. Of the
// update methods, this one and UpdateMainDatXp set dataChanged; the others leave it alone.
void UserDat::UpdateMainData(std::int32_t money_, std::int32_t gold_, std::int32_t xp,
                             bool buyedPlayingMachine_, std::string startBuildPlayingMachine_,
                             std::int32_t guideFinished_, std::string LastLoginTime,
                             std::int32_t daysPlayingInRow_, std::string buyedBonus_,
                             std::string TimeBuyedBonus) {
  money = money_;
  gold = gold_;
  xpPoints = xp;
  buyedPlayingMachine = buyedPlayingMachine_;
  startBuildPlayingMachine = std::move(startBuildPlayingMachine_);
  guideFinished = guideFinished_;
  lastLogInTime = std::move(LastLoginTime);
  daysPlayingInRow = daysPlayingInRow_;
  buyedBonus = std::move(buyedBonus_);
  timeBuyedBonus = std::move(TimeBuyedBonus);
  // The earlier progress scheme is retired by every main-data save.
  missionInfo = 0;
  dataChanged = true;
}

void UserDat::UpdateMainDatXp(std::int32_t money_, std::int32_t gold_, std::int32_t xp) {
  money = money_;
  gold = gold_;
  xpPoints = xp;
  dataChanged = true;
}

// The start time is kept as text made by Formater, the same field that an incoming row fills with
// its raw text.
void UserDat::UpdatePlayingMachineData(bool builded, plat::TimePoint buildingStart) {
  buyedPlayingMachine = builded;
  startBuildPlayingMachine = Formater::FormatTime(buildingStart);
}

void UserDat::UpdateDaysOfPlaying(std::int32_t daysOfPlaying, plat::TimePoint LastLogIn) {
  daysPlayingInRow = daysOfPlaying;
  lastLogInTime = Formater::FormatTime(LastLogIn);
}

void UserDat::UpdateGiudeInfo(std::int32_t guideInfo) { guideFinished = guideInfo; }

void UserDat::UpdateBuyedBonus(std::string buyedBonus_, std::string startBuyedBonus) {
  buyedBonus = std::move(buyedBonus_);
  timeBuyedBonus = std::move(startBuyedBonus);
}

namespace {
// Splitting an empty text gives one empty field, so an answer without rows can arrive here as a
// single empty string. Without this test it would add an item with default values.
bool isEmptyAnswer(const std::vector<std::string>& rows) { return rows.size() == 1 && rows[0].empty(); }
}  // namespace

void UserDat::AddGuns(const std::vector<std::string>& rows) {
  if (isEmptyAnswer(rows)) return;
  for (const auto& row : rows) {
    // setDataFromServ returns early on a short row, so the default item is still appended. A
    // FormatError ends the loop, and the items of the rows before it stay in the list.
    GunItem item;
    item.setDataFromServ(split(row, kFieldSeparator));
    gunB.push_back(std::move(item));
  }
}

void UserDat::AddParts(const std::vector<std::string>& rows) {
  if (isEmptyAnswer(rows)) return;
  for (const auto& row : rows) {
    PartsItem item;
    item.setDataFromServ(split(row, kFieldSeparator));
    partsB.push_back(std::move(item));
  }
}

void UserDat::AddGunsFromAnswer(const std::string& answer) {
  if (!answer.empty()) AddGuns(split(answer, kRowSeparator));
}

void UserDat::AddPartsFromAnswer(const std::string& answer) {
  if (!answer.empty()) AddParts(split(answer, kRowSeparator));
}

// The part gets partsId 0 as a placeholder until its real number is set, for example through
// PartsItem::AddNewId.
void UserDat::AddPart(const WorkshopItemNames& item, bool building) {
  PartsItem part;
  part.nameParts = item.objectName;
  part.type = item.typeOfItem;
  part.building = building;
  part.partsId = 0;
  partsB.push_back(std::move(part));
}

// The lookup gives an empty text for a part that is not owned, and ConverToInt turns that into -1,
// the mark for no part.
std::int32_t UserDat::fittedPartId(const std::string& name) const {
  if (name.empty()) return -1;
  return GunItem::ConverToInt(FindRowOfPartsID(name));
}

// The fitted parts are looked up in partsB at this moment, so they must be in the list before the
// rifle is added; one that is added later stays -1 here until UpdateDataOfGun runs. gunId keeps
// its default of 0.
void UserDat::AddGun(const WorkshopItemNames& item, bool selectedGun, bool bilding) {
  GunItem gun;
  gun.itemName = item.objectName;
  gun.mag = fittedPartId(item.magName);
  gun.scope = fittedPartId(item.scopeName);
  gun.bipod = fittedPartId(item.bipodName);
  gun.bullets = fittedPartId(item.selectedBulletsName);
  gun.selectedGun = selectedGun;
  gun.building = bilding;
  gunB.push_back(std::move(gun));
}

void UserDat::AddGun(const std::string& name) {
  GunItem gun;
  gun.itemName = name;
  // GunItem starts these at 0, which would be sent as a part number; -1 is what goes out as
  // "NULL".
  gun.mag = gun.scope = gun.bipod = gun.bullets = -1;
  gun.selectedGun = false;
  gun.building = true;
  gunB.push_back(std::move(gun));
}

// When several parts share a name, the first in list order wins, as in the other lookups by name.
std::int32_t UserDat::GetPartsId(const std::string& name) const {
  for (const auto& p : partsB)
    if (p.nameParts == name) return p.partsId;
  return -1;
}

std::int32_t UserDat::GetGunId(const std::string& name) const {
  for (const auto& g : gunB)
    if (g.itemName == name) return g.gunId;
  return -1;
}

std::string UserDat::FindRowOfPartsID(const std::string& name) const {
  for (const auto& p : partsB)
    if (p.nameParts == name) return std::to_string(p.partsId);
  return "";
}

std::string UserDat::FindRowOfGun(const std::string& name) const {
  for (const auto& g : gunB)
    if (g.itemName == name) return std::to_string(g.gunId);
  return "";
}

// The pointer refers to an element inside partsB, so adding, removing or clearing parts can make
// it invalid. Use it before the list changes.
PartsItem* UserDat::FindRowOfParts(const std::string& name) {
  for (auto& p : partsB)
    if (p.nameParts == name) return &p;
  return nullptr;
}

GunItem* UserDat::FindRowOfGunGetClass(const std::string& name) {
  for (auto& g : gunB)
    if (g.itemName == name) return &g;
  return nullptr;
}

PartsItem* UserDat::FindRowOfPartsById(std::int32_t ID) {
  // -1 means that nothing is fitted, so a rifle's empty slot gives null without a search.
  if (ID == -1) return nullptr;
  for (auto& p : partsB)
    if (p.partsId == ID) return &p;
  return nullptr;
}

namespace {
// Erases at most one item and leaves the list alone when no item has the number. idOf picks the
// number to compare, so one template serves both rifles and parts.
template <class List, class IdOf>
void removeFirstWithId(List& list, std::int32_t id, IdOf idOf) {
  auto it = std::find_if(list.begin(), list.end(), [&](const auto& item) { return idOf(item) == id; });
  if (it != list.end()) list.erase(it);
}
}  // namespace

// Only the first field is used, as the partsId to remove; text that is not a number throws
// FormatError before the list is touched.
void UserDat::RemoveRowFromParts(const std::vector<std::string>& fields) {
  if (fields.empty()) return;
  removeFirstWithId(partsB, parseInt32(fields[0]), [](const PartsItem& p) { return p.partsId; });
}

void UserDat::RemoveRowFromGun(const std::vector<std::string>& fields) {
  if (fields.empty()) return;
  removeFirstWithId(gunB, parseInt32(fields[0]), [](const GunItem& g) { return g.gunId; });
}

void UserDat::FindAndRemoveRemoveRowFromParts(const std::string& name) {
  std::string id = FindRowOfPartsID(name);
  if (id.empty()) return;
  removeFirstWithId(partsB, parseInt32(id), [](const PartsItem& p) { return p.partsId; });
}

void UserDat::FindAndRemoveRemoveRowFromGun(const std::string& name) {
  std::string id = FindRowOfGun(name);
  if (id.empty()) return;
  removeFirstWithId(gunB, parseInt32(id), [](const GunItem& g) { return g.gunId; });
}

// Marks the first part of that name as finished, or adds it as finished when none is owned, so a
// repeated call adds no second entry.
void UserDat::SetPartsBuilded(const WorkshopItemNames& item) {
  if (PartsItem* part = FindRowOfParts(item.objectName))
    part->building = true;
  else
    AddPart(item, true);
}

// A rifle that is not in the list yet is added finished, unselected and with no parts fitted.
void UserDat::SetGunBuilded(const std::string& name) {
  if (GunItem* gun = FindRowOfGunGetClass(name))
    gun->building = true;
  else
    AddGun(name);
}

// All four part numbers are replaced together, so a name left empty in item clears that slot to
// -1. A rifle that is not owned is not added.
void UserDat::UpdateDataOfGun(const std::string& name, const WorkshopItemNames& item) {
  GunItem* gun = FindRowOfGunGetClass(name);
  if (!gun) return;
  gun->mag = fittedPartId(item.magName);
  gun->scope = fittedPartId(item.scopeName);
  gun->bipod = fittedPartId(item.bipodName);
  gun->bullets = fittedPartId(item.selectedBulletsName);
}

// Writes the flag on every rifle, which also clears the earlier selection. A name that matches no
// rifle leaves none selected, and findSelectedGun then returns an empty text.
void UserDat::SetSelectedGun(const std::string& name) {
  for (auto& g : gunB) g.selectedGun = g.itemName == name;
}

std::string UserDat::findSelectedGun() const {
  for (const auto& g : gunB)
    if (g.selectedGun) return g.itemName;
  return "";
}
