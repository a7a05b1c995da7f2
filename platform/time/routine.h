#pragma once
// Routines: timed behaviour written as C++20 coroutines.
//
//   Routine Door::open() {
//     animator.play("Open");
//     co_await waitSeconds(1.5f);    // game time; never ends while the time scale is 0
//     collider.setEnabled(false);
//   }
//   startRoutine(open());
//
// A routine runs at once up to its first wait. Afterwards the world resumes it once per frame at
// most, in the order routines were started, when its wait is over: a wait of zero or less lasts
// one frame, and a wait shorter than a frame ends at the next frame (waits never catch up).
// `co_await child()` runs a child routine and continues when it ends. A routine started by a
// component ends when that component's object is destroyed or deactivated.

#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/core/ref.h"

namespace plat {

struct Wait {
  enum class Kind { None, NextFrame, GameTime, RealTime, PhysicsStep, Until };
  Kind kind = Kind::None;
  double until = 0;
  std::int64_t frame = 0;        // frame count when the wait began
  std::int64_t physicsStep = 0;  // physics step count when the wait began
  std::function<bool()> predicate;
};

class Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct FinalAwaiter {
    bool await_ready() noexcept { return false; }
    std::coroutine_handle<> await_suspend(Handle h) noexcept;
    void await_resume() noexcept {}
  };

  struct promise_type {
    Wait wait;
    Handle parent;  // routine awaiting this one
    Handle child;   // routine this one awaits

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_never initial_suspend() noexcept { return {}; }
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };

  Routine() = default;
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      reset();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { reset(); }

  bool done() const { return !handle_ || handle_.done(); }
  Handle release() { return std::exchange(handle_, {}); }

  // Awaiting a routine runs it as a child.
  struct ChildAwaiter;
  ChildAwaiter operator co_await() &&;

 private:
  explicit Routine(Handle h) : handle_(h) {}
  void reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

struct Routine::ChildAwaiter {
  Routine child;
  bool await_ready() const noexcept { return child.done(); }
  void await_suspend(Handle parent) noexcept {
    parent.promise().child = child.handle_;
    child.handle_.promise().parent = parent;
  }
  void await_resume() const noexcept {}
};
inline Routine::ChildAwaiter Routine::operator co_await() && { return ChildAwaiter{std::move(*this)}; }

struct WaitAwaiter {
  Wait wait;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h);
  void await_resume() const noexcept {}
};

// Game seconds; <= 0 lasts one frame; stops while the time scale is 0.
[[nodiscard]] WaitAwaiter waitSeconds(float gameSeconds);
// Unscaled seconds; runs on while the game is paused.
[[nodiscard]] WaitAwaiter waitRealSeconds(float seconds);
[[nodiscard]] WaitAwaiter nextFrame();
// Resumes right after the next physics step, with the physics step as Time::delta().
[[nodiscard]] WaitAwaiter nextPhysicsStep();
// Tested once per routine pass, from the next frame on.
[[nodiscard]] WaitAwaiter waitUntil(std::function<bool()> predicate);

// What startRoutine returns: lets the starter ask whether the routine still runs and stop it.
class RoutineHandle {
 public:
  struct State {
    bool finished = false;
    bool stopRequested = false;
  };
  RoutineHandle() = default;
  explicit RoutineHandle(std::shared_ptr<State> s) : state_(std::move(s)) {}
  bool running() const { return state_ && !state_->finished && !state_->stopRequested; }
  void stop() {
    if (state_) state_->stopRequested = true;
  }

 private:
  std::shared_ptr<State> state_;
};

// Holds the started routines of one world and resumes them.
class RoutineScheduler {
 public:
  RoutineScheduler() = default;
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;
  ~RoutineScheduler();

  // Takes over a routine that has already run to its first wait. `owner` (may be null) ends the
  // routine when it is destroyed; stopOwnedBy ends the routines of one owner.
  RoutineHandle start(Routine routine, const Tracked* owner);
  void stopOwnedBy(const Tracked* owner);
  void stopAll();

  // The routine pass of a frame, and the resumption after one physics step.
  void resumeFramePass();
  void resumePhysicsPass();

  std::size_t count() const;

 private:
  struct Entry {
    Routine::Handle root;
    const Tracked* owner = nullptr;
    Ref<const Tracked> ownerRef;
    std::shared_ptr<RoutineHandle::State> state;
    bool hasOwner = false;
  };
  void resumePass(bool physics);
  bool ready(const Wait& w, bool physics) const;
  void finish(Entry& e);
  static Routine::Handle leafOf(Routine::Handle root);

  std::vector<Entry> entries_;
  bool resuming_ = false;
};

}  // namespace plat
