#pragma once
// One owned part (scope, magazine, bullet kind or bipod) as the server stores it.

#include <cstdint>
#include <string>
#include <vector>

class PartsItem {
 public:
  // Same names and numbers as the workshop's item kinds; none marks a rifle there.
  enum class partsType { mag = 0, scope = 1, bullet = 2, bipod = 3, none = 4 };

  std::int32_t partsId = 0;
  std::string nameParts;
  partsType type = partsType::mag;
  bool building = false;  // true once the part is finished

  std::int32_t gPartsID() const { return partsId; }
  void gPartsID(std::int32_t v) { partsId = v; }
  const std::string& gPartsName() const { return nameParts; }
  void gPartsName(std::string v) { nameParts = std::move(v); }
  partsType gType() const { return type; }
  void gType(partsType v) { type = v; }
  bool gBuilded() const { return building; }
  void gBuilded(bool v) { building = v; }

  // nameParts$type$IdMan$building
  std::string InsertData(const std::string& IdMan) const;
  // Fields: partsId, nameParts, type, building. Fewer than 4 fields keep the defaults; a number
  // field that is not a decimal number throws FormatError and changes nothing.
  void setDataFromServ(const std::vector<std::string>& fields);
  // The answer of an insertion: its first field is the new partsId.
  void AddNewId(const std::vector<std::string>& fields);
};
