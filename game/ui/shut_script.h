#pragma once
// Holds the parts of a rifle view for the screens that show it: the shot image, the rifle object,
// the scope point and the rifle's component.

#include <string_view>

#include "game/ui/named_component_ref.h"
#include "platform/ui/graphic.h"

class ShutScript : public plat::ComponentT<ShutScript> {
 public:
  static constexpr std::string_view kTypeName = "ShutScript";

  plat::Ref<plat::Image> shout;
  plat::Ref<plat::GameObject> gun;
  plat::Ref<plat::GameObject> scope;  // a point in the scene
  widgets::NamedComponentRef clGun{"gunScript"};

  void visitFields(plat::FieldVisitor& v) override {
    v("shout", shout)("gun", gun)("scope", scope);
    v.visit("clGun", clGun.field());
  }
};
