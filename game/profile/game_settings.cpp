/*
 * Converts stored integers to graphics and difficulty levels, and graphics back to an integer,
 * with unknown numbers falling back to VeryLow or Easy.
 */
#include "game/profile/game_settings.h"

int GameSettings::GraphicSetingsToInt() const {
  int n = int(graphicSetings);
  return n >= 1 && n <= 3 ? n : 0;
}

GameSettings::graphicSet GameSettings::GraphicSetingsToInt(int i) {
  return i >= 1 && i <= 3 ? graphicSet(i) : graphicSet::VeryLow;
}

GameSettings::gameDiffic GameSettings::DifficultySetingsToInt(int i) {
  if (i == 2) return gameDiffic::Hard;
  if (i == 1) return gameDiffic::Normal;
  return gameDiffic::Easy;
}
