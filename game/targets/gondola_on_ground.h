#pragma once
// The valley station's trigger: riders who arrive there leave the map, except while the arrival
// mission's cabin is on its way.

#include <string_view>

#include "platform/scene/component.h"

class Gondola;

class GondolaOnGround : public plat::ComponentT<GondolaOnGround> {
 public:
  static constexpr std::string_view kTypeName = "GondolaOnGround";

  plat::Ref<Gondola> gondola;
  bool gondolaStartDownP = false;

  bool gondolaStartDown() const { return gondolaStartDownP; }
  void setGondolaStartDown(bool on) { gondolaStartDownP = on; }

  void onTriggerEnter(plat::Collider& other) override;
  void visitFields(plat::FieldVisitor& v) override;
};
