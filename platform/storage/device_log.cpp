#include "platform/storage/device_log.h"

#include <string>

#include "platform/core/date_text.h"
#include "platform/core/log.h"
#include "platform/core/wall_clock.h"

namespace plat {

bool appendDeviceLog(DataFolder& folder, std::string_view message) {
  std::string text;
  if (folder.exists(kDeviceLogFile)) {
    auto old = folder.readText(kDeviceLogFile);
    if (!old) return false;  // writing back would throw away every earlier entry
    text = std::move(*old);
  }
  text += formatGeneralDateTime(WallClock::now());
  text += '\t';
  text += message;
  text += '\n';
  return folder.writeText(kDeviceLogFile, text);
}

int installDeviceLogSink(const DataFolder& folder) {
  return Log::addSink([logFolder = folder](Log::Level level, std::string_view message) mutable {
    if (level == Log::Level::Error) appendDeviceLog(logFolder, message);
  });
}

}  // namespace plat
