/*
 * Copies the hub's settings into the flat save record and back. Graphics and difficulty are stored
 * as plain integers and pass through GameSettings' conversions, so on the way back a stored 7
 * becomes VeryLow graphics or Easy difficulty instead of an invalid level.
 */
#include "game/profile/data.h"

Data Data::fromHub(std::optional<std::string> playerName, const GameSettings& settings,
                   std::string dailyMissions) {
  Data d;
  d.playerName = std::move(playerName);
  d.music = settings.music;
  d.sound = settings.sound;
  d.notifications = settings.notifications;
  d.graphicSetings = settings.GraphicSetingsToInt();
  d.gameDifficulty = int(settings.gameDifficulty);
  d.sensitivity = settings.sensitivity;
  d.zoomSlider = settings.useZoomSlider;
  d.dailyMissions = std::move(dailyMissions);
  return d;
}

GameSettings Data::toSettings() const {
  GameSettings s;
  s.music = music;
  s.sound = sound;
  s.notifications = notifications;
  s.graphicSetings = GameSettings::GraphicSetingsToInt(graphicSetings);
  s.gameDifficulty = GameSettings::DifficultySetingsToInt(gameDifficulty);
  s.sensitivity = sensitivity;
  s.useZoomSlider = zoomSlider;
  return s;
}
