#pragma once
// The local save file "play.vesk" in the application's data folder: one Data record, written
// atomically (a failed write leaves the previous file whole). A file that cannot be read as a Data
// record (or anything else in its place, such as a folder) reads as no data and is kept aside for
// inspection as "play.vesk.bad", or "play.vesk.bad.1", ... when earlier ones are kept.

#include <optional>
#include <string>
#include <string_view>

#include "game/profile/data.h"
#include "platform/storage/data_folder.h"

class SaveAndLoadData {
 public:
  static constexpr std::string_view kFileName = "play.vesk";
  static constexpr std::string_view kBadFileName = "play.vesk.bad";

  // The stored record; nothing when the file is missing, unreadable or not a Data record.
  static std::optional<Data> LoadData(plat::DataFolder& folder);
  // Creates or replaces the file. False when it could not be written (the start scene ignores it).
  static bool SaveDataSame(plat::DataFolder& folder, const Data& data);
  // The hub's save: a record made from the hub's name, settings and daily missions. A failure is
  // written to the engine's error log (and from there to the device log) and the game goes on.
  static bool SaveData(plat::DataFolder& folder, std::optional<std::string> playerName,
                       const GameSettings& settings, std::string dailyMissions);
  // Deletes the file if it exists.
  static void RemoveSaveFile(plat::DataFolder& folder);
};
