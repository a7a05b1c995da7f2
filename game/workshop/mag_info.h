#pragma once
// What a magazine template carries beside its catalogue record.

#include <cstdint>
#include <string>

#include "game/workshop/same_info.h"

class MagInfo {
 public:
  std::string nameMag;
  std::int32_t bullets = 0;  // the magazine's capacity
  std::string magImage;      // picture name
  bool buyed = false;
  sameInfo::magCopatible magCopatible = sameInfo::magCopatible::all;
};
