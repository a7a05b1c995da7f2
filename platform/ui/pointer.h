#pragma once
// Pointer events from the user-interface system: a finger or the mouse pressing, releasing,
// clicking and dragging over a canvas. Components that want them derive from PointerHandler and
// say which events they take; the event goes to the first such component on the hit object or
// its ancestors.

#include "platform/core/event.h"
#include "platform/scene/game_object.h"

namespace plat {

struct PointerEvent {
  int pointerId = 0;  // finger id, or -1 for the left mouse button
  Vec2 position;      // screen pixels, origin bottom left
  Vec2 delta;         // movement since the last event of this pointer
  Vec2 pressPosition;
};

class PointerHandler : public Component {
 public:
  enum Event : unsigned {
    Down = 1,
    Up = 2,
    Click = 4,
    BeginDrag = 8,
    Drag = 16,
    EndDrag = 32,
  };
  PointerHandler() = default;
  PointerHandler(const PointerHandler&) = default;
  virtual unsigned pointerEvents() const = 0;
  virtual void onPointerDown(const PointerEvent&) {}
  virtual void onPointerUp(const PointerEvent&) {}
  virtual void onPointerClick(const PointerEvent&) {}
  virtual void onBeginDrag(const PointerEvent&) {}
  virtual void onDrag(const PointerEvent&) {}
  virtual void onEndDrag(const PointerEvent&) {}
};

// Scene-bound handlers for any object: "pressed", "released" and drags of a control.
class EventTrigger : public ComponentT<EventTrigger, PointerHandler> {
 public:
  static constexpr std::string_view kTypeName = "EventTrigger";
  plat::Event<const PointerEvent&> pointerDown, pointerUp, pointerClick, beginDrag, drag, endDrag;

  unsigned pointerEvents() const override { return Down | Up | Click | BeginDrag | Drag | EndDrag; }
  void onPointerDown(const PointerEvent& e) override { pointerDown.invoke(e); }
  void onPointerUp(const PointerEvent& e) override { pointerUp.invoke(e); }
  void onPointerClick(const PointerEvent& e) override { pointerClick.invoke(e); }
  void onBeginDrag(const PointerEvent& e) override { beginDrag.invoke(e); }
  void onDrag(const PointerEvent& e) override { drag.invoke(e); }
  void onEndDrag(const PointerEvent& e) override { endDrag.invoke(e); }
};

}  // namespace plat
