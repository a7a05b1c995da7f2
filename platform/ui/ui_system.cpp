/*
 * Finds the graphic under a pointer and carries each press through to a release, a click or a
 * drag. pointerDown runs the hit test once and stores the handlers it found under the pointer's
 * id; pointerMove and pointerUp work from that stored state, so a drag keeps its handler even
 * after leaving it. Handlers are held as Ref and fetched again at each step, because a callback
 * may destroy the component. dispatchUiEvents feeds touches and the mouse through the same three
 * calls.
 */
#include "platform/ui/ui_system.h"

#include <algorithm>

#include "platform/input/input.h"
#include "platform/render/screen.h"
#include "platform/scene/registry.h"
#include "platform/ui/canvas.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/graphic.h"
#include "platform/ui/input_field.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/selectable.h"
#include "platform/ui/slider.h"

namespace plat {

UiSystem& UiSystem::of(World& world) {
  if (auto* s = world.system<UiSystem>()) return *s;
  return world.addSystem<UiSystem>(world);
}

void UiSystem::addCanvas(Canvas& canvas) { canvases_.emplace_back(&canvas); }

void UiSystem::fitCanvases() {
  Vec2 screen{float(Screen::width()), float(Screen::height())};
  std::erase_if(canvases_, [](const Ref<Canvas>& c) { return !c; });
  // Indexing, with the size read again on each pass, stays valid when addCanvas grows the vector
  // during the loop; iterators would not.
  for (std::size_t i = 0; i < canvases_.size(); ++i)  // fitting may wake more canvases
    if (Canvas* c = canvases_[i].get(); c && c->isActiveAndEnabled() && c->mode == Canvas::Mode::Screen)
      c->fitToScreen(screen);
}

namespace {
bool isOverlay(const GameObject& o) {
  const Overlay* overlay = o.getComponent<Overlay>();
  return overlay && overlay->enabled();
}

// Topmost first: later siblings draw over earlier ones and children over their parent. Overlays
// below `o` are left out: they are hit before the tree they stand in.
Graphic* hitInTree(GameObject& o, Vec2 screen) {
  if (!o.activeSelf() || !o.alive()) return nullptr;
  Transform& t = o.transform();
  // Children are searched before the object's own graphics, so the first hit found is the one
  // drawn on top. An inactive object hides its whole subtree.
  for (int i = t.childCount() - 1; i >= 0; --i)
    if (GameObject& child = t.child(i).object(); !isOverlay(child))
      if (Graphic* g = hitInTree(child, screen)) return g;
  // A fully transparent graphic lets the pointer through to whatever lies behind it.
  for (auto* g : o.getComponents<Graphic>())
    if (g->isActiveAndEnabled() && g->raycastTarget && g->color.a > 0)
      if (auto* rt = g->rectTransform(); rt && rt->contains(screen) && raycastsAllowed(o)) return g;
  return nullptr;
}

// The active overlays below `o`, in the order they are drawn.
void collectOverlays(GameObject& o, std::vector<GameObject*>& out) {
  Transform& t = o.transform();
  for (int i = 0; i < t.childCount(); ++i) {
    GameObject& child = t.child(i).object();
    if (!child.activeSelf() || !child.alive()) continue;
    if (isOverlay(child)) out.push_back(&child);
    // Descends into overlays too, so a nested overlay is listed after the one that holds it and,
    // read backwards, is hit first.
    collectOverlays(child, out);
  }
}

Graphic* hitCanvas(GameObject& root, Vec2 screen) {
  std::vector<GameObject*> overlays;
  collectOverlays(root, overlays);
  for (auto it = overlays.rbegin(); it != overlays.rend(); ++it)
    if (Graphic* g = hitInTree(**it, screen)) return g;
  return hitInTree(root, screen);
}
}  // namespace

Graphic* UiSystem::hitTest(Vec2 screen) const {
  std::vector<Canvas*> canvases;
  // Only canvases without a parent start a search; a nested one is reached through the tree of its
  // root.
  for (Canvas* c : world_->findObjectsOfType<Canvas>())
    if (c->isActiveAndEnabled() && c->mode == Canvas::Mode::Screen && !c->object().parentObject())
      canvases.push_back(c);
  // Higher sorting order first; among equals, the later canvas draws on top.
  std::reverse(canvases.begin(), canvases.end());
  // The sort must be stable to keep the reversed order among equals: A(0), B(5), C(0) reverse to
  // C, B, A and sort to B, C, A.
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](Canvas* a, Canvas* b) { return a->sortingOrder > b->sortingOrder; });
  for (Canvas* c : canvases)
    if (Graphic* g = hitCanvas(c->object(), screen)) return g;
  return nullptr;
}

PointerHandler* UiSystem::handlerFor(GameObject* object, unsigned event) {
  // Climbing lets a plain graphic stand for the control around it: a press on a label inside a
  // button reaches the button. Each event is looked up separately, so the press and the drag may
  // go to different ancestors.
  for (GameObject* o = object; o; o = o->parentObject())
    for (auto* h : o->getComponents<PointerHandler>())
      if (h->isActiveAndEnabled() && (h->pointerEvents() & event)) return h;
  return nullptr;
}

bool UiSystem::isPointerOverUi(int pointerId) const {
  auto it = pointers_.find(pointerId);
  return it != pointers_.end() && it->second.hit;
}

void UiSystem::pointerDown(int id, Vec2 position) {
  PointerState s;
  s.pressPosition = s.lastPosition = position;
  Graphic* g = hitTest(position);
  if (g) {
    GameObject* hit = &g->object();
    s.hit = Ref<GameObject>(hit);
    PointerEvent e{id, position, {}, position};
    if (PointerHandler* h = handlerFor(hit, PointerHandler::Down)) {
      s.downHandler = Ref<Component>(h);
      h->onPointerDown(e);
    }
    if (PointerHandler* h = handlerFor(hit, PointerHandler::Click)) s.clickHandler = Ref<Component>(h);
    if (PointerHandler* h = handlerFor(hit, PointerHandler::Drag)) s.dragHandler = Ref<Component>(h);
  }
  // Stored even when nothing was hit, so isPointerOverUi finds an entry with an empty hit and
  // answers false. A second press with the same id replaces the first.
  pointers_[id] = s;
}

void UiSystem::pointerMove(int id, Vec2 position) {
  auto it = pointers_.find(id);
  if (it == pointers_.end()) return;
  PointerState& s = it->second;
  // A resting finger reports every frame; without movement there is nothing to send.
  if (position == s.lastPosition) return;
  PointerEvent e{id, position, position - s.lastPosition, s.pressPosition};
  s.lastPosition = position;
  auto* drag = static_cast<PointerHandler*>(s.dragHandler.get());
  if (!drag) return;
  // Once set, dragging stays set, even if the pointer returns to where it started. With a
  // threshold of 10, a press at (100, 100) starts dragging at (106, 108), exactly 10 away, and
  // that same event goes to onBeginDrag and then onDrag.
  if (!s.dragging && Vec2::distance(position, s.pressPosition) >= dragThreshold) {
    s.dragging = true;
    if (drag->pointerEvents() & PointerHandler::BeginDrag) drag->onBeginDrag(e);
  }
  // Tested again because onBeginDrag may have destroyed the handler.
  if (s.dragging && s.dragHandler) drag->onDrag(e);
}

void UiSystem::pointerUp(int id, Vec2 position) {
  auto it = pointers_.find(id);
  if (it == pointers_.end()) return;
  // The last stretch counts as movement first, so a release far from the press ends as a drag and
  // not as a click.
  pointerMove(id, position);
  // Copied and erased before the handlers below run, so they already see the pointer as released.
  PointerState s = it->second;
  pointers_.erase(it);
  PointerEvent e{id, position, {}, s.pressPosition};
  if (auto* h = static_cast<PointerHandler*>(s.downHandler.get())) h->onPointerUp(e);
  if (s.dragging) {
    if (auto* h = static_cast<PointerHandler*>(s.dragHandler.get()))
      if (h->pointerEvents() & PointerHandler::EndDrag) h->onEndDrag(e);
    return;
  }
  // A click when the release lands on the control that was pressed.
  auto* click = static_cast<PointerHandler*>(s.clickHandler.get());
  if (!click) return;
  Graphic* g = hitTest(position);
  // Handlers are compared, not graphics: pressing a button's label and releasing on its background
  // is still a click.
  if (g && handlerFor(&g->object(), PointerHandler::Click) == click) click->onPointerClick(e);
}

void UiSystem::dispatchUiEvents() {
  // Comes first so that the hit tests below use canvases fitted to the current screen size.
  fitCanvases();
  for (const Touch& t : Input::touches()) {
    switch (t.phase) {
      case TouchPhase::Began:
        pointerDown(t.fingerId, t.position);
        break;
      case TouchPhase::Moved:
      case TouchPhase::Stationary:
        pointerMove(t.fingerId, t.position);
        break;
      case TouchPhase::Ended:
      case TouchPhase::Canceled:
        pointerUp(t.fingerId, t.position);
        break;
    }
  }
  Vec2 mouse = Input::mousePosition();
  if (Input::getMouseButtonDown(MouseButton::Left)) {
    pointerDown(-1, mouse);
    mouseHeld_ = true;
  } else if (mouseHeld_ && Input::getMouseButton(MouseButton::Left)) {
    pointerMove(-1, mouse);
  }
  // A separate test, not another else branch, so a press and release within one frame still
  // produce both events.
  if (mouseHeld_ && Input::getMouseButtonUp(MouseButton::Left)) {
    pointerUp(-1, mouse);
    mouseHeld_ = false;
  }
}

void registerUiComponents(ComponentRegistry& r) {
  r.add<RectTransform>();
  r.add<Canvas>();
  r.add<CanvasGroup>();
  r.add<Overlay>();
  r.add<Text>();
  r.add<Image>();
  r.add<Button>();
  r.add<Slider>();
  r.add<Dropdown>();
  r.add<ScrollRect>();
  r.add<InputField>();
  r.add<EventTrigger>();
  r.add<VerticalLayoutGroup>();
}

}  // namespace plat
