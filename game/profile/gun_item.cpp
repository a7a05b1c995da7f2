/*
 * Turns a rifle record into the "$"-joined texts that go out and fills it from the split fields of
 * a row that came in. The two directions use different layouts: an outgoing row carries IdMan and
 * no gunId, an incoming one starts with gunId and has no IdMan.
 */
#include "game/profile/gun_item.h"

#include <fmt/format.h>

#include "game/profile/text_fields.h"

using namespace textFields;

namespace {
// Only -1 becomes "NULL"; a part number of 0 goes out as "0".
std::string partText(std::int32_t id) { return id == -1 ? std::string("NULL") : std::to_string(id); }
}  // namespace

std::string GunItem::InsertData(const std::string& IdMan) const {
  return fmt::format("{}${}${}${}${}${}${}${}", safeText(itemName), partText(mag), partText(scope),
                     partText(bipod), partText(bullets), safeText(IdMan), boolText(selectedGun),
                     boolText(building));
}

std::string GunItem::updateData() const {
  return fmt::format("{}${}${}${}", partText(mag), partText(scope), partText(bipod), partText(bullets));
}

std::int32_t GunItem::ConverToInt(std::string_view text) { return text.empty() ? -1 : parseInt32(text); }

void GunItem::setDataFromServ(const std::vector<std::string>& fields) {
  if (fields.size() < 8) return;
  // The numbers are parsed into locals before the first assignment, so a FormatError from any of
  // them leaves the record as it was.
  std::int32_t id = ConverToInt(fields[0]);
  std::int32_t m = ConverToInt(fields[2]);
  std::int32_t s = ConverToInt(fields[3]);
  std::int32_t b = ConverToInt(fields[4]);
  std::int32_t bu = ConverToInt(fields[5]);
  gunId = id;
  itemName = fields[1];
  mag = m;
  scope = s;
  bipod = b;
  bullets = bu;
  selectedGun = readBool(fields[6]);
  building = readBool(fields[7]);
}

void GunItem::AddNewId(const std::vector<std::string>& fields) {
  if (!fields.empty()) gunId = parseInt32(fields[0]);
}
