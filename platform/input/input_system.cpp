/*
 * Turns queued events into a per-frame snapshot of touches, mouse and keys. beginFrameInput ages
 * the last snapshot and then offers the queued events in order to apply, which either takes an
 * event in or holds it for a later frame. Held events keep quick actions visible: a press and
 * release queued together show up in two successive frames.
 */
#include "platform/input/input_system.h"

#include <algorithm>
#include <set>
#include <utility>

namespace plat {

InputSystem& InputSystem::of(World& world) {
  if (auto* s = world.system<InputSystem>()) return *s;
  return world.addSystem<InputSystem>();
}

// The pointer goes stale as soon as touches_ grows or is replaced.
Touch* InputSystem::findTouch(int fingerId) {
  for (auto& t : touches_)
    if (t.fingerId == fingerId) return &t;
  return nullptr;
}

// Mouse buttons count as keys here and in anyKeyDown; touches do not.
bool InputSystem::anyKey() const {
  return std::find(keyHeld_.begin(), keyHeld_.end(), true) != keyHeld_.end() ||
         std::find(mouseHeld_.begin(), mouseHeld_.end(), true) != mouseHeld_.end();
}

bool InputSystem::anyKeyDown() const {
  return std::find(keyDown_.begin(), keyDown_.end(), true) != keyDown_.end() ||
         std::find(mouseDown_.begin(), mouseDown_.end(), true) != mouseDown_.end();
}

void InputSystem::beginFrameInput() {
  // Last frame's ended touches go; the rest stand still until an event moves them.
  std::vector<Touch> kept;
  for (auto& t : touches_)
    if (t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled) {
      t.phase = TouchPhase::Stationary;
      t.deltaPosition = Vec2::zero();
      kept.push_back(t);
    }
  touches_ = std::move(kept);
  framePositions_.clear();
  // Runs parallel to touches_: entry i is where touch i stood when the frame began. Deltas are
  // measured from it, so moves from x 10 to 14 and then 19 in one frame give 9, not 5.
  for (auto& t : touches_) framePositions_.push_back(t.position);
  mouseDown_.fill(false);
  mouseUp_.fill(false);
  keyDown_.fill(false);
  keyUp_.fill(false);
  deviceEdges_.clear();

  // Apply queued events in order. Once an event of a channel (a finger, a button, a key) waits,
  // every later event of that channel waits behind it, so the order per channel is kept.
  std::deque<Queued> waiting;
  // Take a key's down, up, down queued at once: they are applied in frames 1, 2 and 3. Without
  // this set, the second down would be tried in frame 1, find the key still held and be dropped as
  // no change.
  std::set<std::pair<int, int>> blocked;
  auto channel = [](const InputEvent& e) -> std::pair<int, int> {
    using K = InputEvent::Kind;
    switch (e.kind) {
      case K::TouchDown:
      case K::TouchMove:
      case K::TouchUp:
      case K::TouchCancel:
        return {0, e.id};
      case K::MouseDown:
      case K::MouseUp:
        return {1, e.id};
      case K::KeyDown:
      case K::KeyUp:
        return {2, e.id};
      case K::MouseMove:
        return {3, 0};
      default:
        // Keyboard and focus events share a channel, but apply always accepts them, so it never
        // blocks.
        return {4, 0};
    }
  };
  std::deque<Queued> events;
  events.swap(queue_);
  for (auto& e : events) {
    auto ch = channel(e.event);
    if (blocked.count(ch) || !apply(e)) {
      blocked.insert(ch);
      waiting.push_back(std::move(e));
    }
  }
  // Events queued by hooks while applying (none today) go after the waiting ones.
  for (auto& e : queue_) waiting.push_back(std::move(e));
  queue_ = std::move(waiting);
  // Passed on last, when the snapshot is complete and queue_ is restored, so events queued by a
  // listener are not overwritten. Only the final focus event of a frame is reported.
  if (focusChange_) {
    bool focused = *focusChange_;
    focusChange_.reset();
    World::current().setApplicationFocus(focused);
  }
}

// Returns true when the event is finished with, even if it was ignored, and false when it must
// wait; a waiting event has changed nothing.
bool InputSystem::apply(const Queued& q) {
  using K = InputEvent::Kind;
  const InputEvent& e = q.event;
  // Notes whether the on-screen keyboard was active at this very event, as later events of the
  // frame may change that. Script events leave no entry.
  auto edge = [&] {
    if (q.fromDevice) deviceEdges_.push_back({e.kind, e.id, keyboard_->active()});
  };
  switch (e.kind) {
    case K::TouchDown: {
      Touch* t = findTouch(e.id);
      if (t && (t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled)) return false;
      if (t) {  // a finger already down: a move
        t->position = e.position;
        return true;
      }
      touches_.push_back({e.id, TouchPhase::Began, e.position, Vec2::zero()});
      // Keeps the two lists the same length, so indexes still match.
      framePositions_.push_back(e.position);
      return true;
    }
    case K::TouchMove: {
      Touch* t = findTouch(e.id);
      if (!t) return true;  // a finger that is not down: nothing to move
      if (t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled) return false;
      std::size_t i = std::size_t(t - touches_.data());
      t->position = e.position;
      // A touch that began this frame takes the new position but stays Began, so game code does
      // not miss its start.
      if (t->phase != TouchPhase::Began) {
        t->deltaPosition = t->position - framePositions_[i];
        t->phase = t->deltaPosition == Vec2::zero() ? TouchPhase::Stationary : TouchPhase::Moved;
      }
      return true;
    }
    case K::TouchUp:
    case K::TouchCancel: {
      Touch* t = findTouch(e.id);
      if (!t) return true;
      // A touch that began (or already ended) this frame ends in the next one.
      if (t->phase == TouchPhase::Began || t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled)
        return false;
      std::size_t i = std::size_t(t - touches_.data());
      t->position = e.position;
      t->deltaPosition = t->position - framePositions_[i];
      t->phase = e.kind == K::TouchUp ? TouchPhase::Ended : TouchPhase::Canceled;
      return true;
    }
    case K::MouseMove:
      mousePosition_ = e.position;
      return true;
    case K::MouseDown:
    case K::MouseUp: {
      // Unknown buttons are consumed; returning false would keep them in the queue forever.
      if (!validButton(e.id)) return true;
      auto b = std::size_t(e.id);
      bool down = e.kind == K::MouseDown;
      if (mouseHeld_[b] == down) return true;          // no change
      if (mouseDown_[b] || mouseUp_[b]) return false;  // this frame already has an edge
      mouseHeld_[b] = down;
      (down ? mouseDown_ : mouseUp_)[b] = true;
      edge();
      return true;
    }
    case K::KeyDown:
    case K::KeyUp: {
      Key k = Key(e.id);
      if (!validKey(k)) return true;
      auto i = keyIndex(k);
      bool down = e.kind == K::KeyDown;
      // A repeated down for a held key ends here, without a second edge.
      if (keyHeld_[i] == down) return true;
      if (keyDown_[i] || keyUp_[i]) return false;
      keyHeld_[i] = down;
      (down ? keyDown_ : keyUp_)[i] = true;
      edge();
      return true;
    }
    case K::KeyboardText:
      keyboard_->deviceText(e.text);
      return true;
    case K::KeyboardDone:
      keyboard_->deviceDone();
      return true;
    case K::KeyboardCancel:
      keyboard_->deviceCancel();
      return true;
    case K::Focus:
      focusChange_ = e.id != 0;
      return true;
  }
  return true;
}

}  // namespace plat
