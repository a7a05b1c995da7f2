#pragma once
// What the shot calls on the map objects it strikes. The map objects (barrel, electric box, lamp,
// window, falling object) implement these beside being components; the shot finds them on the
// struck object or its parents with getComponentInParent.

#include "platform/physics/raycast_hit.h"
#include "platform/scene/game_object.h"

class BarrelShotReactor {
 public:
  virtual ~BarrelShotReactor() = default;
  virtual void setBarrelDastroyed(bool withSound) = 0;
};

class ElectricBoxShotReactor {
 public:
  virtual ~ElectricBoxShotReactor() = default;
  virtual void setElectricBoxDestroyed() = 0;
};

class LampShotReactor {
 public:
  virtual ~LampShotReactor() = default;
  virtual void destroyLamp() = 0;
};

class WindowShotReactor {
 public:
  virtual ~WindowShotReactor() = default;
  // glassHole is the runner's glass-hole template (may be empty).
  virtual void setWindowDastroyed(plat::GameObject& hitObject, const plat::GameObject* glassHole,
                                  const plat::RaycastHit& hit) = 0;
};

class DropObjectShotReactor {
 public:
  virtual ~DropObjectShotReactor() = default;
  virtual void onDropObjectHit() = 0;
};
