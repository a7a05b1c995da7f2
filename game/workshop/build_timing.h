#pragma once
// How builds and station upgrades run on the wall clock. Elapsed times are fractional seconds of
// UTC time since the stored start.

#include <cstdint>
#include <vector>

#include "platform/core/wall_clock.h"

namespace buildTiming {

double elapsedSeconds(plat::TimePoint start, plat::TimePoint now);
// A build is done once more seconds than its duration have passed; at exactly the duration it is
// still building.
bool isBuilt(plat::TimePoint start, std::int32_t durationSec, plat::TimePoint now);
// The duration less the whole seconds elapsed (elapsed truncated toward zero).
std::int64_t remainingSeconds(plat::TimePoint start, std::int32_t durationSec, plat::TimePoint now);

// One row of a station queue for planning: its start (the minimum date-time when it has none yet)
// and its build duration.
struct QueueSlot {
  plat::TimePoint start;
  std::int32_t durationSec = 0;
};
// Gives every row without a start its start: the first row starts now, row 2 at now + the first
// row's remaining seconds, each later one after the rows between. Rows that have a start keep it.
void planStarts(std::vector<QueueSlot>& queue, plat::TimePoint now);

// An upgrade runs while its start is set, and has finished once its duration has passed.
bool upgradeRunning(plat::TimePoint startUpgrading);
bool upgradeFinished(plat::TimePoint startUpgrading, std::int32_t durationSec, plat::TimePoint now);

}  // namespace buildTiming
