#pragma once
// The device log "VeskLogs.txt" in the data folder: one line per entry, the UTC date-time as
// general date-and-time text (3/7/2021 4:05:09 PM), a tab, the message, a line feed. The file is
// kept under kDeviceLogLimit bytes by dropping its oldest lines, so a device that logs for years
// does not fill up. Failures are swallowed by design: logging must never stop the game.

#include <cstddef>
#include <string_view>

#include "platform/storage/data_folder.h"

namespace plat {

inline constexpr std::string_view kDeviceLogFile = "VeskLogs.txt";
inline constexpr std::size_t kDeviceLogLimit = 1 << 20;

// Reads the whole log (empty when it does not exist), appends one entry stamped with
// WallClock::now() and writes the whole file back. Returns false when the entry could not be
// written; an existing log that cannot be read is left alone rather than overwritten.
bool appendDeviceLog(DataFolder& folder, std::string_view message);

// Adds a Log sink that appends every Log::error message to the device log of a copy of `folder`.
// Returns the sink id for Log::removeSink.
int installDeviceLogSink(const DataFolder& folder);

}  // namespace plat
