#pragma once
// A hanging object that falls when shot. Falling through its trigger volume it kills the first
// head it meets as an accident (the player earns its bonus); a head, a wall or an iron surface
// ends its fall: it loses its box collider and is removed 5 s later. Before it has been shot and
// dropped its volume does nothing, so a head that walks under the hanging object is safe.

#include <string_view>

#include "game/targets/ports/shot_reactors.h"
#include "platform/render/material.h"
#include "platform/scene/component.h"

class DropObject : public plat::ComponentT<DropObject>, public DropObjectShotReactor {
 public:
  static constexpr std::string_view kTypeName = "DropObject";
  static constexpr float kRemoveSeconds = 5;

  plat::Ref<plat::Component> controlCamera;
  int pontsToAdd = 100;
  const plat::Material* destroyedMat = nullptr;

  void onDropObjectHit() override;
  bool dropped() const { return dropped_; }

  void onTriggerEnter(plat::Collider& other) override;
  void visitFields(plat::FieldVisitor& v) override {
    v("controlCamera", controlCamera)("pontsToAdd", pontsToAdd)("destroyedMat", destroyedMat);
  }

 private:
  void endFall();
  bool dropped_ = false;
  bool ended_ = false;
};
