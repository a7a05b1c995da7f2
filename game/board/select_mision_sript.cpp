/*
 * Turns taps on the board's pictures into information panels. While the hub allows selection,
 * update takes the mouse or touch input, castAndOpen sends a ray from the board camera, and
 * showMisionInfo gets the object it hits. OnStart and onCloseWindow switch the picture colliders
 * on and off as the board opens and closes. The panel code shares info and openMision with
 * onCloseWindow, which must clear both or no further panel could open.
 */
#include "game/board/select_mision_sript.h"

#include <cmath>

#include "game/board/board_links.h"
#include "game/hub/hub_links.h"
#include "platform/input/input.h"
#include "platform/physics/physics.h"
#include "platform/scene/world.h"
#include "platform/time/clock.h"

void SelectMisionSript::start() {
  if (BoardHub* hub = BoardHub::current()) debug = hub->debugInput();
  cam = getComponent<plat::Camera>();
  enablePictureColliders(true);
}

void SelectMisionSript::OnStart() {
  if (HubLinks* hub = HubLinks::current())
    if (plat::GameObject* safe = hub->safeCanvas()) canvas = safe;
  enablePictureColliders(true);
}

void SelectMisionSript::onCloseWindow() {
  if (plat::GameObject* panel = info.get()) plat::destroy(*panel);
  info.reset();
  openMision = false;
  destroyError();
  enablePictureColliders(false);
}

// The list is rebuilt on each call, so pictures added to the table since the last call are
// switched too.
void SelectMisionSript::enablePictureColliders(bool enable) {
  boxCollider.clear();
  plat::GameObject* table = tableCanvas.get();
  if (!table) return;
  for (plat::BoxCollider* c : table->getComponentsInChildren<plat::BoxCollider>(true)) {
    // The table and the board's own object may carry colliders of their own; those are not pictures.
    if (&c->object() == table || &c->object() == &object()) continue;
    c->setEnabled(enable);
    boxCollider.emplace_back(c);
  }
}

void SelectMisionSript::update() {
  BoardHub* hub = BoardHub::current();
  if (!hub || !hub->canSelectObject()) return;
  if (debug) {
    if (plat::Input::getMouseButtonUp(plat::MouseButton::Left) && !onCameraWiew)
      castAndOpen(plat::Input::mousePosition(), false);
    return;
  }
  touchInput();
}

void SelectMisionSript::touchInput() {
  if (onCameraWiew) return;
  int touches = plat::Input::touchCount();
  if (touches == 0) {
    canMove = true;
    return;
  }
  // With the default pause of 0.5 s, a tap accepted at 10.0 s makes touches count again from 10.5
  // s.
  if (onbutton || plat::Time::time() - timeSpend < timeToNextTouch) return;
  plat::Touch touch = plat::Input::getTouch(0);
  switch (touch.phase) {
    case plat::TouchPhase::Began:
      if (touches == 1 && canMove) {
        firstpoint = touch.position;
        move = false;
      }
      break;
    case plat::TouchPhase::Moved:
      if (touches == 1 && canMove) {
        secondpoint = touch.position;
        // Either axis alone is enough: 14 pixels across and 14 up is still a tap, 15 across and 0
        // up is a drag.
        if (std::abs(secondpoint.x - firstpoint.x) >= kDragPixels ||
            std::abs(secondpoint.y - firstpoint.y) >= kDragPixels)
          move = true;
      }
      break;
    case plat::TouchPhase::Ended:
      if (!move) castAndOpen(touch.position, true);
      break;
    default:
      break;
  }
}

void SelectMisionSript::castAndOpen(plat::Vec2 pixel, bool noteTap) {
  plat::Camera* camera = cam.get();
  // The board is closed while its camera is off: a ray through it would pick what is not shown.
  if (!camera || !camera->isActiveAndEnabled()) return;
  std::optional<plat::RaycastHit> hit = plat::Physics::raycast(camera->screenPointToRay(pixel));
  if (!hit) return;
  // Whatever the ray hits starts the pause, even if it is not a picture; a ray that hits nothing
  // does not.
  if (noteTap) timeSpend = plat::Time::time();
  showMisionInfo(hit->object());
}

void SelectMisionSript::ShowShop() {
  if (BoardHub* hub = BoardHub::current()) hub->OpenSefOnBonus();
}

// Counting down keeps the indices still to be visited valid even if a destroyed child leaves the
// list at once.
void SelectMisionSript::DestroyAllchildren(plat::GameObject& from, bool destroySelf) {
  for (int i = from.transform().childCount() - 1; i >= 0; --i) {
    plat::GameObject& child = from.transform().child(i).object();
    if (!child.alive()) continue;  // already going (destroyed earlier this frame)
    DestroyAllchildren(child, true);
  }
  if (destroySelf) plat::destroy(from);
}

bool SelectMisionSript::invoke(std::string_view method, std::string_view) {
  if (method == "PlaySelectedMision") {
    PlaySelectedMision();
  } else if (method == "CancelMision") {
    CancelMision();
  } else if (method == "ShowShop") {
    ShowShop();
  } else if (method == "OnStart") {
    OnStart();
  } else if (method == "onCloseWindow") {
    onCloseWindow();
  } else {
    return false;
  }
  return true;
}
