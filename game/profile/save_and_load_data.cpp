#include "game/profile/save_and_load_data.h"

#include "game/profile/data_file_format.h"
#include "platform/core/log.h"

namespace {
// Keeps an unusable entry for inspection under the first free "play.vesk.bad" name, out of the way
// of the next save (a folder in the file's place would block every save).
void keepAside(plat::DataFolder& folder, std::string_view why) {
  std::string what = "play.vesk " + std::string(why);
  if (auto name = folder.moveAside(SaveAndLoadData::kFileName, SaveAndLoadData::kBadFileName))
    plat::Log::info(what + "; kept aside as " + *name);
  else
    plat::Log::error(what + " and could not be set aside");
}
}  // namespace

std::optional<Data> SaveAndLoadData::LoadData(plat::DataFolder& folder) {
  auto text = folder.readText(kFileName);
  if (!text) {
    if (folder.hasEntry(kFileName)) keepAside(folder, "cannot be read as a file");
    return std::nullopt;
  }
  auto data = dataFileFormat::read(*text);
  if (!data) keepAside(folder, "is not a save record");
  return data;
}

bool SaveAndLoadData::SaveDataSame(plat::DataFolder& folder, const Data& data) {
  return folder.writeText(kFileName, dataFileFormat::write(data));
}

bool SaveAndLoadData::SaveData(plat::DataFolder& folder, std::optional<std::string> playerName,
                               const GameSettings& settings, std::string dailyMissions) {
  if (SaveDataSame(folder, Data::fromHub(std::move(playerName), settings, std::move(dailyMissions))))
    return true;
  plat::Log::error("could not write play.vesk Faild to save data");
  return false;
}

void SaveAndLoadData::RemoveSaveFile(plat::DataFolder& folder) { folder.remove(kFileName); }
