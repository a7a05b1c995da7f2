#pragma once
// What the cable car's triggers (the cabin's, the top station's and the valley station's) ask of
// the map's machinery controller (MoutionGameRuner), which drives the cabin, its doors and its
// riders. The triggers know the machinery only through this; the machinery knows them directly.

#include "platform/scene/component.h"
#include "platform/scene/game_object.h"
#include "platform/time/routine.h"

class Gondola;

class CableCar : public plat::Component {
 public:
  bool gondolaDoorsOpen = false;
  bool gondolaPosUp = true;  // the cabin is at the top station
  plat::Ref<plat::GameObject> gondola;

  virtual plat::Routine OpenDors() = 0;
  virtual plat::Routine CloseDors() = 0;
  virtual plat::Routine gondolaDown(float closeTime) = 0;
  // The cabin's trigger, found below the cabin (or through the valley station).
  virtual Gondola* cabinTrigger() const = 0;

  // The current map's machinery; nullptr when none.
  static CableCar* self() { return self_.get(); }

 protected:
  // Set when the machinery wakes, cleared when it is destroyed.
  inline static plat::Ref<CableCar> self_;
};
