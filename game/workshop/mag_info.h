#pragma once
// What a magazine template carries beside its catalogue record: its capacity, which the assembly
// shows and the mission loads.

#include <cstdint>
#include <string>

#include "game/workshop/same_info.h"
#include "platform/scene/component.h"

class MagInfo : public plat::ComponentT<MagInfo> {
 public:
  static constexpr std::string_view kTypeName = "MagInfo";

  std::string nameMag;
  std::int32_t bullets = 0;  // the magazine's capacity
  std::string magImage;      // picture name
  bool buyed = false;
  sameInfo::magCopatible magCopatible = sameInfo::magCopatible::all;

  void visitFields(plat::FieldVisitor& v) override {
    v("nameMag", nameMag)("bullets", bullets)("magImage", magImage)("buyed", buyed)("magCopatible",
                                                                                    magCopatible);
  }
};
