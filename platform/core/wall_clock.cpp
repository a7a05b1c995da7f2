/*
 * Holds the installed clock, starting with the system clock on first use, and computes the
 * system's local offset.
 */
#include "platform/core/wall_clock.h"

#include <ctime>

namespace plat {
namespace {
std::shared_ptr<WallClock>& installed() {
  static std::shared_ptr<WallClock> clock = std::make_shared<SystemWallClock>();
  return clock;
}
}  // namespace

WallClock& WallClock::current() { return *installed(); }

void WallClock::install(std::shared_ptr<WallClock> clock) {
  // A reference obtained earlier from current() outlives this only if another owner keeps the old
  // clock.
  installed() = clock ? std::move(clock) : std::make_shared<SystemWallClock>();
}

std::chrono::minutes SystemWallClock::localOffset(TimePoint at) const {
  std::time_t t = std::chrono::system_clock::to_time_t(
      std::chrono::time_point_cast<std::chrono::system_clock::duration>(at));
  std::tm local{};
  localtime_r(&t, &local);
  // The offset belongs to the given instant, so daylight saving on that date counts.
  return std::chrono::duration_cast<std::chrono::minutes>(std::chrono::seconds(local.tm_gmtoff));
}

}  // namespace plat
