/*
 * Writes a part record as a "$"-joined text and reads one back from split fields, where partsId
 * comes first and IdMan is absent.
 */
#include "game/profile/parts_item.h"

#include <fmt/format.h>

#include "game/profile/text_fields.h"

using namespace textFields;

std::string PartsItem::InsertData(const std::string& IdMan) const {
  return fmt::format("{}${}${}${}", safeText(nameParts), int(type), safeText(IdMan), boolText(building));
}

void PartsItem::setDataFromServ(const std::vector<std::string>& fields) {
  if (fields.size() < 4) return;
  // Both numbers are parsed before anything is assigned, so a throw cannot leave the record half
  // filled.
  std::int32_t id = parseInt32(fields[0]);
  std::int32_t kind = parseInt32(fields[2]);
  partsId = id;
  nameParts = fields[1];
  type = partsType(kind);
  building = readBool(fields[3]);
}

void PartsItem::AddNewId(const std::vector<std::string>& fields) {
  if (!fields.empty()) partsId = parseInt32(fields[0]);
}
