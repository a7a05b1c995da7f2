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

// A clock a script can set and move (the driver's `clock set` and `clock advance`).
class SettableWallClock : public WallClock {
 public:
  virtual void set(TimePoint t) = 0;
  virtual void advance(std::chrono::microseconds d) = 0;
};

// The system clock moved by an offset: it keeps running in real time from wherever it was set,
// and reads the system clock itself until then. A recorded run gives it a base clock that keeps
// the system clock's readings, and its replay one that reads them back.
class OffsetWallClock final : public SettableWallClock {
 public:
  explicit OffsetWallClock(std::shared_ptr<WallClock> base = std::make_shared<SystemWallClock>())
      : base_(std::move(base)) {}
  TimePoint utcNow() const override { return base_->utcNow() + offset_; }
  std::chrono::minutes localOffset(TimePoint at) const override { return base_->localOffset(at); }
  void set(TimePoint t) override { offset_ = t - base_->utcNow(); }
  void advance(std::chrono::microseconds d) override { offset_ += d; }
  std::chrono::microseconds offset() const { return offset_; }

 private:
  std::shared_ptr<WallClock> base_;
  std::chrono::microseconds offset_{0};
};

// A clock that moves only when told to (tests, the headless engine).
class FakeWallClock final : public SettableWallClock {
 public:
  explicit FakeWallClock(TimePoint start = {}, std::chrono::minutes offset = {})
      : now_(start), offset_(offset) {}
  TimePoint utcNow() const override { return now_; }
  std::chrono::minutes localOffset(TimePoint) const override { return offset_; }
  void set(TimePoint t) override { now_ = t; }
  void advance(std::chrono::microseconds d) override { now_ += d; }
  void setLocalOffset(std::chrono::minutes offset) { offset_ = offset; }

 private:
  TimePoint now_;
  std::chrono::minutes offset_;
};

}  // namespace plat
