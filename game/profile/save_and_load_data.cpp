#include "game/profile/save_and_load_data.h"

#include "game/profile/data_file_format.h"
#include "platform/core/log.h"

std::optional<Data> SaveAndLoadData::LoadData(plat::DataFolder& folder) {
  if (!folder.exists(kFileName)) return std::nullopt;
  auto text = folder.readText(kFileName);
  if (!text) return std::nullopt;
  auto data = dataFileFormat::read(*text);
  if (!data) {
    // Keep the unreadable file for inspection; the original goes only once its copy is safe, so
    // the next start does not trip over it again.
    if (folder.writeText(kBadFileName, *text)) folder.remove(kFileName);
    plat::Log::info("play.vesk is not a save record; kept aside as play.vesk.bad");
  }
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
