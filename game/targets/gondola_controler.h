#pragma once
// The top station's trigger: a person arriving while the doors are closed opens them when the
// cabin is up (and is held 4 s), or waits for the cabin (held 300 s).

#include <string_view>

#include "platform/scene/component.h"

class CableCar;

class gondolaControler : public plat::ComponentT<gondolaControler> {
 public:
  static constexpr std::string_view kTypeName = "gondolaControler";
  static constexpr float kBoardingHoldSeconds = 4;
  static constexpr float kWaitForCabinSeconds = 300;

  plat::Ref<CableCar> gameRunnerObjects;  // the map's machinery; the current one when empty
  bool dorsOpenClose = false;             // mirrors the cabin doors being open

  void onTriggerEnter(plat::Collider& other) override;
  void visitFields(plat::FieldVisitor& v) override;
};
