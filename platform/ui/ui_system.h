#pragma once
// The user-interface event system. Each frame, before any update(), it fits screen canvases to the
// screen and turns this frame's touches and left mouse button into pointer events: a hit test
// from the topmost canvas down finds the graphic under the pointer, and the event goes to the
// first component on it or its ancestors that takes that event. Touches over the interface stay
// visible to game code through Input as well.

#include <map>
#include <vector>

#include "platform/scene/world.h"
#include "platform/ui/pointer.h"

namespace plat {

class Canvas;
class Graphic;

class UiSystem : public WorldSystem {
 public:
  static UiSystem& of(World& world);
  explicit UiSystem(World& world) : world_(&world) {}

  void dispatchUiEvents() override;

  // The topmost graphic that catches pointers at a screen point, or nullptr.
  Graphic* hitTest(Vec2 screen) const;
  // Whether a finger (or -1, the mouse) went down over the interface and is still held.
  bool isPointerOverUi(int pointerId) const;
  // Pixels a pointer must move before a drag begins.
  float dragThreshold = 10;

  // The first component on `object` or its ancestors that takes `event`.
  static PointerHandler* handlerFor(GameObject* object, unsigned event);

  // Canvases announce themselves when they wake; destroyed ones drop out of the list.
  void addCanvas(Canvas& canvas);

  // Pointer events as the devices would send them (also used by the headless driver's tap).
  void pointerDown(int id, Vec2 position);
  void pointerMove(int id, Vec2 position);
  void pointerUp(int id, Vec2 position);

 private:
  struct PointerState {
    Ref<GameObject> hit;
    Ref<Component> downHandler, clickHandler, dragHandler;
    Vec2 pressPosition, lastPosition;
    bool dragging = false;
  };
  void fitCanvases();

  World* world_;
  std::vector<Ref<Canvas>> canvases_;
  std::map<int, PointerState> pointers_;
  bool mouseHeld_ = false;
};

// Registers the user-interface component types for content files.
class ComponentRegistry;
void registerUiComponents(ComponentRegistry& registry);

}  // namespace plat
