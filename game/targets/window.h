#pragma once
// A glass window: each shot leaves a glass-hole mark; the fourth shatters it.

#include <string_view>

#include "game/targets/ports/shot_reactors.h"
#include "platform/physics/raycast_hit.h"
#include "platform/scene/component.h"
#include "platform/scene/game_object.h"

class window : public plat::ComponentT<window>, public WindowShotReactor {
 public:
  static constexpr std::string_view kTypeName = "window";
  static constexpr int kMarkingHits = 3;
  static constexpr float kPaneSeconds = 1;
  static constexpr float kWindowSeconds = 2;

  bool canDestroy = true;
  plat::Ref<plat::GameObject> brokenWindow;
  int windowHitCount = 0;

  // hitObject: the pane the shot struck; imageOfHitGlass: the runner's glass-hole template.
  void setWindowDastroyed(plat::GameObject& hitObject, const plat::GameObject* imageOfHitGlass,
                          const plat::RaycastHit& hit) override;

  void visitFields(plat::FieldVisitor& v) override {
    v("canDestroy", canDestroy)("brokenWindow", brokenWindow)("windowHitCount", windowHitCount);
  }
};
