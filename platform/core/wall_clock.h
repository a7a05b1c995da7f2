#pragma once
// The device's calendar clock. Game code asks for "now" here and never reads the OS clock itself,
// so tests and scripts can set and move it.

#include <chrono>
#include <memory>

namespace plat {

// Microsecond resolution reaches back to year 1, the "not set" date of saved records.
using TimePoint = std::chrono::time_point<std::chrono::system_clock, std::chrono::microseconds>;

class WallClock {
 public:
  virtual ~WallClock() = default;
  virtual TimePoint utcNow() const = 0;
  // Local time minus UTC at the given instant.
  virtual std::chrono::minutes localOffset(TimePoint at) const = 0;

  // The installed clock (the system clock unless something installed another).
  static WallClock& current();
  static void install(std::shared_ptr<WallClock> clock);  // nullptr restores the system clock

  static TimePoint now() { return current().utcNow(); }
  static TimePoint localNow() {
    TimePoint t = current().utcNow();
    return t + current().localOffset(t);
  }
};

class SystemWallClock final : public WallClock {
 public:
  TimePoint utcNow() const override {
    return std::chrono::time_point_cast<std::chrono::microseconds>(std::chrono::system_clock::now());
  }
  std::chrono::minutes localOffset(TimePoint at) const override;
};

class FakeWallClock final : public WallClock {
 public:
  explicit FakeWallClock(TimePoint start = {}, std::chrono::minutes offset = {})
      : now_(start), offset_(offset) {}
  TimePoint utcNow() const override { return now_; }
  std::chrono::minutes localOffset(TimePoint) const override { return offset_; }
  void set(TimePoint t) { now_ = t; }
  void advance(std::chrono::microseconds d) { now_ += d; }
  void setLocalOffset(std::chrono::minutes offset) { offset_ = offset; }

 private:
  TimePoint now_;
  std::chrono::minutes offset_;
};

}  // namespace plat
