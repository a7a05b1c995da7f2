#include "platform/storage/device_log.h"

#include <algorithm>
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
  if (text.size() > kDeviceLogLimit) {
    // Drop whole lines from the front; a single entry larger than the limit is kept alone.
    std::size_t cut = text.size() - kDeviceLogLimit;
    std::size_t lineEnd = text.find('\n', cut == 0 ? 0 : cut - 1);
    std::size_t beforeLast = text.rfind('\n', text.size() - 2);
    std::size_t lastStart = beforeLast == std::string::npos ? 0 : beforeLast + 1;
    std::size_t from = lineEnd == std::string::npos ? 0 : lineEnd + 1;
    text.erase(0, std::min(from, lastStart));
  }
  return folder.writeText(kDeviceLogFile, text);
}

int installDeviceLogSink(const DataFolder& folder) {
  return Log::addSink([logFolder = folder](Log::Level level, std::string_view message) mutable {
    if (level == Log::Level::Error) appendDeviceLog(logFolder, message);
  });
}

}  // namespace plat
