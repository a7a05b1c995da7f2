#pragma once
// The player's settings. music, sound and notifications are off switches: true mutes the music,
// silences the effects, stops the reminders.

#include <cstdint>

class GameSettings {
 public:
  enum class graphicSet { VeryLow = 0, Low = 1, Midium = 2, Heigh = 3 };
  enum class gameDiffic { Easy = 0, Normal = 1, Hard = 2 };

  graphicSet graphicSetings = graphicSet::VeryLow;  // also the engine's quality level index
  gameDiffic gameDifficulty = gameDiffic::Easy;
  bool music = false;
  bool sound = false;
  bool notifications = false;
  std::int32_t sensitivity = 0;
  // True: the player zooms by pinching and the zoom slider is hidden; false: by the slider.
  bool useZoomSlider = false;

  // The number of graphicSetings when it is 1, 2 or 3; 0 otherwise.
  int GraphicSetingsToInt() const;
  // i when it is 1, 2 or 3; VeryLow otherwise.
  static graphicSet GraphicSetingsToInt(int i);
  // 2 is Hard, 1 is Normal, anything else Easy.
  static gameDiffic DifficultySetingsToInt(int i);
};
