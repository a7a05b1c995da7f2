#pragma once
// What the hub calls on the start scene's controller: the scene switches, the advert counter
// after a mission, and the connection-error window. The controller sits on a root object of
// "StartScean"; a run without a start scene (a map started directly) finds none.

#include <string_view>

#include "game/mission/mission_links.h"
#include "platform/scene/world.h"

class StartSceneLinks : public MissionSceneSwitch {
 public:
  // loadSceen(scene, mapSceanName), inherited: 0 start screen → hub; 1 hub → the map named;
  // 2 the map named → hub; 3 every scene above the start scene → the start screen.
  virtual void CountFinishedMissions() = 0;
  virtual void ConnectionError() = 0;
  // The game-services state when the start screen last arranged its buttons, and a prompted
  // sign-in whose answer the controller takes (the settings screen offers it while signed out).
  virtual bool signedInWhenArranged() const { return true; }
  virtual void promptSignIn() {}

  static StartSceneLinks* find(plat::World& world = plat::World::current()) {
    plat::Scene* start = world.findScene("StartScean");
    if (!start) return nullptr;
    for (plat::GameObject* root : start->rootObjects())
      for (auto& c : root->components())
        if (auto* s = dynamic_cast<StartSceneLinks*>(c.get())) return s;
    return nullptr;
  }
};
