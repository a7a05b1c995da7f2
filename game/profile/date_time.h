#pragma once
// Date-times of the game's records: UTC instants on the engine's wall clock. The smallest
// representable value, 1 January of year 1 at midnight, means "not set" wherever a start time is
// stored.

#include <chrono>

#include "platform/core/wall_clock.h"

inline constexpr plat::TimePoint kMinDateTime{
    std::chrono::sys_days{std::chrono::year{1} / std::chrono::January / 1}.time_since_epoch()};
