/*
 * Runs coroutines cooperatively: start() files a routine's root frame in entries_, and a pass
 * walks that list, follows the child links to the innermost routine and resumes it once the Wait
 * in its promise is over. Awaiting a wait stamps the current Clock's counters into that promise,
 * so waiting and testing rely on the same clock being current. A child that ends hands control
 * straight to its parent, without a return to the scheduler.
 */
#include "platform/time/routine.h"

#include <exception>
#include <string>

#include "platform/core/log.h"
#include "platform/time/clock.h"

namespace plat {

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
  Handle parent = h.promise().parent;
  // With no parent, control returns to whoever resumed or started the routine. A child that ends
  // before its first wait also lands here, as the parent is linked only later; await_ready then
  // finds it done.
  if (!parent) return std::noop_coroutine();
  // The parent continues at once; its awaiter frees this frame when the co_await completes.
  parent.promise().child = {};
  return parent;
}

// The exception stops here and the coroutine goes on to its final suspend, so a parent awaiting a
// failed child continues as after a normal end.
void Routine::promise_type::unhandled_exception() {
  try {
    throw;
  } catch (const std::exception& e) {
    Log::error(std::string("routine failed: ") + e.what());
  } catch (...) {
    Log::error("routine failed with an unknown exception");
  }
}

void WaitAwaiter::await_suspend(Routine::Handle h) {
  const Clock& c = Clock::current();
  wait.frame = c.frameCount;
  wait.physicsStep = c.physicsStepCount;
  // Turns the duration into a deadline: 1.5 seconds awaited at game time 10 gives 11.5.
  if (wait.kind == Wait::Kind::GameTime) wait.until += c.time;
  if (wait.kind == Wait::Kind::RealTime) wait.until += c.realtime;
  h.promise().wait = std::move(wait);
}

namespace {
WaitAwaiter make(Wait::Kind kind, double seconds = 0, std::function<bool()> pred = {}) {
  Wait w;
  w.kind = kind;
  w.until = seconds;
  w.predicate = std::move(pred);
  return WaitAwaiter{std::move(w)};
}
}  // namespace

WaitAwaiter waitSeconds(float s) {
  return s <= 0 ? make(Wait::Kind::NextFrame) : make(Wait::Kind::GameTime, s);
}
WaitAwaiter waitRealSeconds(float s) {
  return s <= 0 ? make(Wait::Kind::NextFrame) : make(Wait::Kind::RealTime, s);
}
WaitAwaiter nextFrame() { return make(Wait::Kind::NextFrame); }
WaitAwaiter nextPhysicsStep() { return make(Wait::Kind::PhysicsStep); }
WaitAwaiter waitUntil(std::function<bool()> predicate) {
  return make(Wait::Kind::Until, 0, std::move(predicate));
}

RoutineScheduler::~RoutineScheduler() { stopAll(); }

RoutineHandle RoutineScheduler::start(Routine routine, const Tracked* owner) {
  auto state = std::make_shared<RoutineHandle::State>();
  // A routine that never waited gets no entry; its frame is freed with the parameter.
  if (routine.done()) {
    state->finished = true;
    return RoutineHandle(state);
  }
  Entry e;
  e.root = routine.release();
  e.owner = owner;
  // Tells a routine started without an owner from one whose ownerRef has since become null.
  e.hasOwner = owner != nullptr;
  if (owner) e.ownerRef = Ref<const Tracked>(owner);
  e.state = state;
  entries_.push_back(std::move(e));
  return RoutineHandle(state);
}

// Leaves the emptied entry in place, so a running pass keeps its indices. Destroying the root also
// frees awaited children, because each is held by an awaiter inside its parent's frame.
void RoutineScheduler::finish(Entry& e) {
  if (e.root) e.root.destroy();
  e.root = {};
  if (e.state) e.state->finished = true;
}

void RoutineScheduler::stopOwnedBy(const Tracked* owner) {
  // Frames are freed in the next pass, never while a routine may be on the call stack.
  for (auto& e : entries_)
    if (e.owner == owner) e.state->stopRequested = true;
}

void RoutineScheduler::stopAll() {
  for (auto& e : entries_) finish(e);
  entries_.clear();
}

std::size_t RoutineScheduler::count() const {
  std::size_t n = 0;
  for (const auto& e : entries_)
    if (e.root && !e.state->stopRequested) ++n;
  return n;
}

Routine::Handle RoutineScheduler::leafOf(Routine::Handle root) {
  Routine::Handle h = root;
  while (h.promise().child) h = h.promise().child;
  return h;
}

bool RoutineScheduler::ready(const Wait& w, bool physics) const {
  const Clock& c = Clock::current();
  if (physics) return w.kind == Wait::Kind::PhysicsStep && c.physicsStepCount > w.physicsStep;
  // A wait begun in frame 7 is first tested in frame 8, even if its predicate already holds.
  if (c.frameCount <= w.frame) return false;
  switch (w.kind) {
    case Wait::Kind::None:
    case Wait::Kind::NextFrame:
      return true;
    case Wait::Kind::GameTime:
      return c.time >= w.until;
    case Wait::Kind::RealTime:
      return c.realtime >= w.until;
    case Wait::Kind::PhysicsStep:
      return false;
    case Wait::Kind::Until:
      return !w.predicate || w.predicate();
  }
  return false;
}

void RoutineScheduler::resumeFramePass() { resumePass(false); }
void RoutineScheduler::resumePhysicsPass() { resumePass(true); }

void RoutineScheduler::resumePass(bool physics) {
  // A routine or predicate that triggers another pass from within this one gets no nested pass.
  if (resuming_) return;
  resuming_ = true;
  // Entries started during the pass are appended; they are not ready until the next pass.
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    if (!entries_[i].root) continue;
    if (entries_[i].state->stopRequested || (entries_[i].hasOwner && !entries_[i].ownerRef)) {
      finish(entries_[i]);
      continue;
    }
    Routine::Handle leaf = leafOf(entries_[i].root);
    if (!ready(leaf.promise().wait, physics)) continue;
    // Cleared before resuming, since the routine may store its next wait here while it runs.
    leaf.promise().wait = {};
    leaf.resume();
    Entry& e = entries_[i];  // the vector may have grown during resume
    // The routine may have stopped itself or lost its owner while running; it is suspended again
    // now, so its frame can go.
    if (e.root.done() || e.state->stopRequested || (e.hasOwner && !e.ownerRef)) finish(e);
  }
  std::erase_if(entries_, [](const Entry& e) { return !e.root; });
  resuming_ = false;
}

}  // namespace plat
