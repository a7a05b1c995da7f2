#pragma once
// What the mission runner calls on the start scene's scene switching, built with the start-up
// screens. It is found at run time; a missing one is skipped.

#include <string_view>

// The start scene's controller implements this.
class MissionSceneSwitch {
 public:
  virtual ~MissionSceneSwitch() = default;
  virtual void restartScene(std::string_view sceneName, float loadingSeconds) = 0;
  // Loads the hub (scene 2 of the switcher's list) and unloads the map.
  virtual void loadSceen(int scene, std::string_view unloadScene) = 0;
};
