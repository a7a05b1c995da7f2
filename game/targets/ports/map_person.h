#pragma once
// What the map's objects and machinery ask of a person on the map. The person component
// (Target2) implements it; barrels, boxes, falling objects, the cable car and its stations find it
// on the person's objects with getComponent / getComponentInParent.

#include "platform/core/math.h"
#include "platform/scene/game_object.h"
#include "platform/time/routine.h"

struct MapPerson {
  virtual ~MapPerson() = default;

  // Kills the person if alive and returns the points of the hit part (0 when already dead).
  virtual int dieOperation(int hitInPart, bool checkMission, bool checkOnAnd) = 0;
  // An impact near the person: it becomes suspicious and goes to look at the point.
  virtual void SetTargetSuspisiousAndGoToPoint(plat::Vec3 point) = 0;
  // Routines of the person's walking; mapPeople::start runs them on the person's own object.
  virtual plat::Routine targetOnGondola(float t) = 0;
  virtual plat::Routine targetOfGondola(float t) = 0;
  virtual plat::Routine setNextPointToGo(float t, int point) = 0;
  virtual plat::Routine stopTargetForS(float t) = 0;

  // The person's `isDead` flag and its `ID` in the mission runner's list of people.
  virtual bool getIsDead() const = 0;
  virtual void setIsDead(bool dead) = 0;
  virtual int getID() const = 0;
};

namespace mapPeople {

// The component a person interface lives on.
plat::Component* componentOf(MapPerson& person);
// The person's own scene object (the one carrying the person component).
plat::GameObject* objectOf(MapPerson& person);
// The person on the nearest object tagged "Target" at or above `o`.
MapPerson* onTaggedParent(plat::GameObject& o);
// The person on the root object of `o`'s hierarchy.
MapPerson* onRoot(plat::GameObject& o);
// Runs one of the person's routines on the person's component.
void start(MapPerson& person, plat::Routine routine);

}  // namespace mapPeople
