#include "game/workshop/build_timing.h"

#include <chrono>

#include "game/profile/date_time.h"

namespace buildTiming {

double elapsedSeconds(plat::TimePoint start, plat::TimePoint now) {
  return std::chrono::duration<double>(now - start).count();
}

bool isBuilt(plat::TimePoint start, std::int32_t durationSec, plat::TimePoint now) {
  return elapsedSeconds(start, now) > double(durationSec);
}

std::int64_t remainingSeconds(plat::TimePoint start, std::int32_t durationSec, plat::TimePoint now) {
  auto whole = std::chrono::duration_cast<std::chrono::seconds>(now - start).count();  // toward zero
  return std::int64_t(durationSec) - whole;
}

void planStarts(std::vector<QueueSlot>& queue, plat::TimePoint now) {
  if (queue.empty()) return;
  if (queue[0].start == kMinDateTime) queue[0].start = now;
  plat::TimePoint next =
      now + std::chrono::seconds(remainingSeconds(queue[0].start, queue[0].durationSec, now));
  for (std::size_t i = 1; i < queue.size(); ++i) {
    if (queue[i].start == kMinDateTime) queue[i].start = next;
    next += std::chrono::seconds(queue[i].durationSec);
  }
}

bool upgradeRunning(plat::TimePoint startUpgrading) { return startUpgrading != kMinDateTime; }

bool upgradeFinished(plat::TimePoint startUpgrading, std::int32_t durationSec, plat::TimePoint now) {
  return upgradeRunning(startUpgrading) && elapsedSeconds(startUpgrading, now) >= double(durationSec);
}

}  // namespace buildTiming
