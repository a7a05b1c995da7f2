#pragma once
// A route-point marker for authoring; it has no behaviour in a run.

#include "game/targets/ports/stops.h"
#include "platform/scene/component.h"

class DrawPoint : public plat::ComponentT<DrawPoint> {
 public:
  static constexpr std::string_view kTypeName = "DrawPoint";
  Stops stops;
  void visitFields(plat::FieldVisitor& v) override { v("stops", stops); }
};
