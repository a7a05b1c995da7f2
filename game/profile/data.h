#pragma once
// The content of the local save file: what the device keeps between runs.

#include <cstdint>
#include <optional>
#include <string>

#include "game/profile/game_settings.h"

class Data {
 public:
  // A guest name ("gh" and a number), a typed name, or the hub's name at its last save. Absent after
  // a sign-out; empty after a guest account was taken over by a game-services account.
  std::optional<std::string> playerName;
  bool music = true;          // true: muted
  bool sound = true;          // true: silent
  bool notifications = true;  // true: no reminders
  std::int32_t graphicSetings = 3;
  std::int32_t gameDifficulty = 0;
  std::int32_t sensitivity = 160;
  bool zoomSlider = true;  // as GameSettings::useZoomSlider: true means pinch
  std::string dailyMissions;

  // The record the hub saves: its player name, its settings and its daily missions' saved text.
  static Data fromHub(std::optional<std::string> playerName, const GameSettings& settings,
                      std::string dailyMissions);
  // The settings this record holds, read through the game's conversions.
  GameSettings toSettings() const;

  bool operator==(const Data&) const = default;
};
