#pragma once
// One owned rifle as the server stores it, with the part numbers of what is fitted to it.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class GunItem {
 public:
  std::int32_t gunId = 0;
  std::string itemName;
  // partsId of the fitted magazine, scope, bipod and loaded bullet kind; -1 for none.
  std::int32_t mag = 0;
  std::int32_t scope = 0;
  std::int32_t bipod = 0;
  std::int32_t bullets = 0;
  bool selectedGun = false;
  bool building = false;  // true once the rifle is finished

  std::int32_t gGunId() const { return gunId; }
  void gGunId(std::int32_t v) { gunId = v; }
  const std::string& gGunName() const { return itemName; }
  void gGunName(std::string v) { itemName = std::move(v); }
  std::int32_t gMeg() const { return mag; }
  void gMeg(std::int32_t v) { mag = v; }
  std::int32_t gscopeg() const { return scope; }
  void gscopeg(std::int32_t v) { scope = v; }
  std::int32_t gbipod() const { return bipod; }
  void gbipod(std::int32_t v) { bipod = v; }
  std::int32_t gbullets() const { return bullets; }
  void gbullets(std::int32_t v) { bullets = v; }
  bool gselectedGun() const { return selectedGun; }
  void gselectedGun(bool v) { selectedGun = v; }
  bool gBuilded() const { return building; }
  void gBuilded(bool v) { building = v; }

  // itemName$mag$scope$bipod$bullets$IdMan$selectedGun$building, part numbers of -1 as "NULL".
  std::string InsertData(const std::string& IdMan) const;
  // mag$scope$bipod$bullets, -1 as "NULL".
  std::string updateData() const;
  // Fields: gunId, itemName, mag, scope, bipod, bullets, selectedGun, building. Fewer than 8 fields
  // keep the defaults; a number field that is not empty and not a decimal number throws
  // FormatError and changes nothing.
  void setDataFromServ(const std::vector<std::string>& fields);
  // The answer of an insertion: its first field is the new gunId.
  void AddNewId(const std::vector<std::string>& fields);

  // An empty text is -1 (no part); anything else must be a decimal number.
  static std::int32_t ConverToInt(std::string_view text);
};
