#pragma once
// A building door that opens for people walking through its volume and closes once nobody has
// been inside for a half-second check.

#include <string_view>
#include <vector>

#include "platform/anim/animator.h"
#include "platform/physics/collider.h"
#include "platform/scene/component.h"

class OpenDor : public plat::ComponentT<OpenDor> {
 public:
  static constexpr std::string_view kTypeName = "OpenDor";
  static constexpr float kCheckSeconds = 0.5f;

  plat::Ref<plat::Animator> dor;
  bool onDorColider = false;  // someone tagged "Target" is inside the volume
  bool dorOpend = false;

  void onTriggerEnter(plat::Collider& other) override;
  void onTriggerStay(plat::Collider& other) override;
  void onTriggerExit(plat::Collider& other) override;
  void visitFields(plat::FieldVisitor& v) override {
    v("dor", dor)("onDorColider", onDorColider)("dorOpend", dorOpend);
  }

 private:
  plat::Routine closeWhenLeft();
  void refreshInside();
  // Who is inside: a person destroyed or switched off in the doorway never sends an exit, so the
  // door asks its colliders instead of trusting the last exit alone.
  std::vector<plat::Ref<plat::Collider>> inside_;
};
