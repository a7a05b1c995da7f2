#pragma once
// What the mission runner and the rifle call on parts of the game built elsewhere: the map
// machinery, the rifle's animation set, the target-status panel and the start scene's scene
// switching. Each is found at run time; a missing one is skipped.

#include <string_view>

#include "platform/render/texture.h"

// The map machinery controller (MoutionGameRuner) implements this.
class MapMachinery {
 public:
  virtual ~MapMachinery() = default;
  virtual void GondolaStartDownMission(bool suitcaseMission) = 0;
};

// The rifle's animation set (on the rifle object) implements this.
class RifleAnimations {
 public:
  virtual ~RifleAnimations() = default;
  virtual bool getCanPlayAnimation() = 0;
  virtual void FireAnimation() = 0;
  virtual void ReloadAnimation() = 0;
};

// The target-status panel (child "TargetHighStatus" of the mission canvas) implements this.
class TargetInfoPanel {
 public:
  virtual ~TargetInfoPanel() = default;
  virtual void ShowTargetInfo(const plat::Texture* picture) = 0;
};

// The start scene's controller implements this.
class MissionSceneSwitch {
 public:
  virtual ~MissionSceneSwitch() = default;
  virtual void restartScene(std::string_view sceneName, float loadingSeconds) = 0;
  // Loads the hub (scene 2 of the switcher's list) and unloads the map.
  virtual void loadSceen(int scene, std::string_view unloadScene) = 0;
};
