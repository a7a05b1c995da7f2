#pragma once
// The cable car cabin's trigger (on the cabin's child "GondolaTriger"): people who step in while
// the doors are open ride along; it takes them off the map, hides them, or lets them get off.

#include <string_view>
#include <vector>

#include "game/targets/ports/map_person.h"
#include "platform/scene/component.h"
#include "platform/scene/game_object.h"

class CableCar;

class Gondola : public plat::ComponentT<Gondola> {
 public:
  static constexpr std::string_view kTypeName = "Gondola";
  static constexpr float kDepartSeconds = 6;
  static constexpr float kParkSeconds = 2;

  plat::Ref<CableCar> gameRunnerObjects;  // the map's machinery; the current one when empty
  plat::Ref<plat::GameObject> spovnPoint;
  // Riding people (their person components); content may list riders already in the cabin.
  std::vector<plat::Ref<plat::Component>> targetsOnGondola;

  // Riders are marked dead, destroyed and reported to the runner; the list is emptied.
  void RemoveAllTaregtsOnGondola();
  // Riders' objects are active exactly when hide is false.
  void HideAllTaregtsOnGondola(bool hide);
  // Riders get off at the top station and walk to their route's point 0. The list keeps them.
  void RemoveTargetsGoOf();
  bool isRiding(const MapPerson& person) const;

  void onTriggerEnter(plat::Collider& other) override;
  void onTriggerExit(plat::Collider& other) override;
  void visitFields(plat::FieldVisitor& v) override;

 private:
  CableCar* machinery() const;
  plat::Transform* cabin() const;
};
