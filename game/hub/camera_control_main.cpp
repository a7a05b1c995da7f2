/*
 * Steers the garage camera and moves the player between it and the station cameras. Each frame
 * update hands the input to touchMode or mouseMode, which turn the view or pass a tap to tapAt;
 * handleHit then chooses the station by the name of the object hit. OpenedStation switches this
 * camera's own object off, and goBackOnCamera closes the station and switches it on again. Two
 * shared flags follow that cycle: openSecundCamera refuses a second station and onCameraWiew stops
 * the input, so both must be set on opening and cleared on return.
 */
#include "game/hub/camera_control_main.h"

#include <algorithm>
#include <exception>

#include "game/hub/main_game_runer.h"
#include "game/hub/mission_board.h"
#include "game/hub/shop_station.h"
#include "game/hub/slot_machine_links.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/physics/physics.h"
#include "platform/render/screen.h"
#include "platform/scene/world.h"
#include "platform/time/clock.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_system.h"

namespace {
// In pixels; it separates a tap from a drag in touchMode and does not hold back the turning of the
// view.
constexpr float kDeadZone = 10;
constexpr float kPitchLimit = 50;

GuideHook* guide() { return GuideHook::current(); }
}  // namespace

void CameraControlMain::visitFields(plat::FieldVisitor& v) {
  v("backButton", backButton)("tableCam", tableCam)("banchCam", banchCam)(
      "mechanicBanchCam", mechanicBanchCam)("partsBanchCam", partsBanchCam)(
      "playingMachineCam", playingMachineCam)("sefCam", sefCam)("tableColider", tableColider)(
      "toolBarHeight", toolBarHeight)("timeToNextTouch", timeToNextTouch)(
      "MechanichBenchSc", mechanichBenchSc)("PartsBenchSc", partsBenchSc)("BenchPurchedItemsSc",
                                                                          benchPurchedItemsSc);
}

void CameraControlMain::awake() { self_ = this; }

void CameraControlMain::onDestroy() {
  // Cleared only if it still names this instance, so a camera destroyed after a newer one woke
  // does not wipe the newer entry.
  if (self_.get() == this) self_.reset();
}

void CameraControlMain::start() {
  if (MainGameRuner* hub = MainGameRuner::self()) debug = hub->debug;
  Inicilize();
  // Touch y is compared with this line: on a screen 1080 pixels high with a bar of 80, touches
  // above y = 1000 belong to the tool bar.
  toolBarTopPosWidth = plat::Screen::height() - toolBarHeight;
  plat::Vec3 e = transform().eulerAngles();
  xAngle = e.y;
  // Brings the pitch into a signed range so that the clamp to kPitchLimit works: a pitch of 350
  // becomes -10 instead of being cut to 50.
  yAngle = e.x > 180 ? e.x - 360 : e.x;
}

// References already set from content are kept; only empty ones are filled, from the object of the
// matching station camera.
void CameraControlMain::Inicilize() {
  if (!mechanichBenchSc && mechanicBanchCam)
    mechanichBenchSc = mechanicBanchCam->object().getComponent<MechanichBenchSc>();
  if (!partsBenchSc && partsBanchCam) partsBenchSc = partsBanchCam->object().getComponent<MechanichBenchSc>();
  if (!benchPurchedItemsSc && banchCam)
    benchPurchedItemsSc = banchCam->object().getComponent<BenchPurchedItemsSc>();
}

bool CameraControlMain::selectionAllowed() const {
  MainGameRuner* hub = MainGameRuner::self();
  return hub && hub->canSelectObject_;
}

void CameraControlMain::update() {
  MainGameRuner* hub = MainGameRuner::self();
  // Either permission lets the input through. With rotation alone the view still turns, and a tap
  // is refused later in handleHit.
  if (!hub || !(hub->rotateEnable || hub->canSelectObject_) || onCameraWiew) return;
  if (debug)
    mouseMode();
  else
    touchMode();
}

void CameraControlMain::touchMode() {
  int count = plat::Input::touchCount();
  if (count == 0) {
    canMove = true;
    // Released only when no finger is left, so a touch that began on the UI stays ignored for its
    // whole length, even if it slides off the button.
    onbutton = false;
    return;
  }
  plat::Touch touch = plat::Input::getTouch(0);
  if (touch.phase == plat::TouchPhase::Began) {
    auto* ui = plat::World::current().system<plat::UiSystem>();
    onbutton = ui && ui->isPointerOverUi(touch.fingerId);
  }
  if (onbutton) return;
  // Used unchecked below, because update calls this only while there is a hub.
  MainGameRuner* hub = MainGameRuner::self();
  plat::Vec3 at{touch.position.x, touch.position.y, 0};
  if (touch.phase == plat::TouchPhase::Began && count == 1 && canMove) {
    firstpoint = at;
    // The drag is worked out from these starting angles and the whole distance from firstpoint,
    // not added up frame by frame.
    xAngTemp = xAngle;
    yAngTemp = yAngle;
    // A touch in the top tool bar neither drags nor taps.
    if (at.y > float(toolBarTopPosWidth)) {
      // Marking the touch as a drag suppresses the tap at Ended; the test on firstpoint in the
      // Moved branch suppresses the turning.
      move = true;
      return;
    }
    move = false;
  } else if (touch.phase == plat::TouchPhase::Moved && count == 1 && canMove) {
    if (firstpoint.y > float(toolBarTopPosWidth)) return;
    secondpoint = at;
    float dx = secondpoint.x - firstpoint.x, dy = secondpoint.y - firstpoint.y;
    if (!(dx > -kDeadZone && dx < kDeadZone) || !(dy > -kDeadZone && dy < kDeadZone)) move = true;
    if (!hub->rotateEnable) return;
    int sensitivity = hub->gameSettings.sensitivity;
    float h = float(plat::Screen::height()), w = float(plat::Screen::width());
    // With sensitivity 100 and a height of 1000, a drag 200 pixels up lowers the pitch by 200 * 50
    // / 1000 = 10 degrees. The halving is in whole numbers, so 101 also gives 50.
    yAngle = std::clamp(yAngTemp - (dy * float(sensitivity / 2)) / h, -kPitchLimit, kPitchLimit);
    xAngle = xAngTemp + (dx * float(sensitivity)) / w;
    // Keeps the yaw within 0 to 360: 365 becomes 5 and -10 becomes 350.
    if (xAngle > 360) xAngle -= 360;
    if (xAngle < 0) xAngle += 360;
    transform().setEulerAngles({yAngle, xAngle, 0});
    if (moveFirstTime) {
      if (GuideHook* g = guide()) g->ShowNextGuideItem("TouchAndMove", true);
      moveFirstTime = false;
    }
  } else if (touch.phase == plat::TouchPhase::Ended && !move) {
    // timeSpend is set by goBackOnCamera, so a tap right after leaving a station does not open
    // another one.
    if (plat::Time::time() - timeSpend >= timeToNextTouch) tapAt(touch.position);
    firstpoint = secondpoint = {};
  }
}

void CameraControlMain::mouseMode() {
  plat::Vec2 m = plat::Input::mousePosition();
  auto* cam = getComponent<plat::Camera>();
  if (!cam) return;
  if (plat::Input::getMouseButtonDown(plat::MouseButton::Left)) {
    dragOrigin = cam->screenToViewportPoint({m.x, m.y, 0});
    mouseMoved_ = false;
    return;
  }
  if (plat::Input::getMouseButton(plat::MouseButton::Left)) {
    plat::Vec3 now = cam->screenToViewportPoint({m.x, m.y, 0});
    plat::Vec3 d = now - dragOrigin;
    if (d.x != 0 || d.y != 0) mouseMoved_ = true;
    // pos adds up over all drags, so the view goes on from where the last drag left it. A move of
    // 0.25 in viewport x turns the view by 90 degrees.
    pos = pos + d;
    dragOrigin = now;
    plat::Vec3 e = transform().localEulerAngles();
    transform().setLocalEulerAngles({pos.y * -180, pos.x * 360, e.z});
    if (!movedPastHint_ && std::abs(pos.x * 360) > 15) {
      movedPastHint_ = true;
      if (GuideHook* g = guide()) g->ShowNextGuideItem("TouchAndMove", true);
    }
  } else if (plat::Input::getMouseButtonUp(plat::MouseButton::Left) && !mouseMoved_ &&
             plat::Time::time() - timeSpend >= timeToNextTouch) {
    tapAt(m);
  }
}

void CameraControlMain::tapAt(plat::Vec2 screen) {
  auto* cam = getComponent<plat::Camera>();
  if (!cam) return;
  if (auto hit = plat::Physics::raycast(cam->screenPointToRay(screen))) handleHit(hit->object().name());
}

void CameraControlMain::switchCamera(plat::Ref<plat::Camera>& cam, bool on) {
  if (cam) cam->object().setActive(on);
}

// True only when a station was opened. The names are those of scene objects, so renaming such an
// object stops its station from opening.
bool CameraControlMain::handleHit(const std::string& name) {
  MainGameRuner* hub = MainGameRuner::self();
  if (openSecundCamera || !selectionAllowed() || !hub) return false;
  try {
    if (name == "Table") {
      opendStation = name;
      if (MissionBoard* board = MissionBoard::current()) board->OnStart();
      switchCamera(tableCam, true);
      // Stays off while the board is open; goBackOnCamera and OpenSefOnBonus switch it on again.
      if (tableColider) tableColider->setEnabled(false);
    } else if (name == "Bench" || name == "BenchWeaponCreft" || name == "BenchParts") {
      opendStation = name;
      hub->checkAllObjectIfIsBuild();
      switchCamera(name == "Bench"        ? banchCam
                   : name == "BenchParts" ? partsBanchCam
                                          : mechanicBanchCam,
                   true);
      if (name == "BenchWeaponCreft" && mechanichBenchSc) mechanichBenchSc->showItems(true, true);
      if (name == "BenchParts" && partsBenchSc) partsBenchSc->showItems(false, true);
      if (name == "Bench" && benchPurchedItemsSc) benchPurchedItemsSc->showItems();
    } else if (name == "PlayingMachine") {
      opendStation = name;
      switchCamera(playingMachineCam, true);
      if (playingMachineCam)
        if (auto* machine = playingMachineCam->object().getComponent<SlotMachineLinks>())
          machine->onStart(hub->buildTimeInSecSlotMachine);
    } else if (name == "Safe") {
      opendStation = name;
      switchCamera(sefCam, true);
      if (ShopStation* shop = ShopStation::current()) shop->OnStart();
    } else {
      opendStation = name;
      return false;
    }
    OpenedStation(name);
    return true;
  } catch (const std::exception& e) {
    plat::Log::error("hub camera: the station \"" + name + "\" did not open: " + e.what());
    return false;
  }
}

// The hub's back control shown, with going back to the garage view as its one action.
void CameraControlMain::showBackToGarage(MainGameRuner& hub) {
  hub.HideBackButton(false, true);
  if (hub.backButton)
    if (auto* b = hub.backButton->getComponent<plat::Button>()) {
      // The handler holds a Ref, so a click after this component is gone does nothing.
      plat::Ref<CameraControlMain> me = this;
      b->onClick.add([me] {
        if (me) me->goBackOnCamera();
      });
    }
}

// Shared last step of opening a station, run once the station's camera is on. It needs a current
// hub, whose pointer is used unchecked.
void CameraControlMain::OpenedStation(const std::string& name) {
  MainGameRuner* hub = MainGameRuner::self();
  if (hub->settingsButtonGroup) hub->settingsButtonGroup->transform().setAsLastSibling();
  hub->setWisibleBackButtonMainRow();
  showBackToGarage(*hub);
  canMove = false;
  onCameraWiew = true;
  openSecundCamera = true;
  object().setActive(false);
  hub->SettingsButtonGroupVisible(false);
  if (GuideHook* g = guide()) g->ShowNextGuideItem(name, true);
}

// The station to close is found by which camera is active, not by opendStation, so this also works
// after OpenSefAddMoney, which leaves that name unset. The flags are reset even when no station
// camera is active.
void CameraControlMain::goBackOnCamera() {
  timeSpend = plat::Time::time();
  if (tableCam && tableCam->object().activeSelf()) {
    switchCamera(tableCam, false);
    if (tableColider) tableColider->setEnabled(true);
    if (MissionBoard* board = MissionBoard::current()) board->onCloseWindow();
  } else if (banchCam && banchCam->object().activeSelf()) {
    // The benches and the slot machine quit while their camera is still on; the table and the safe
    // are closed after theirs is off.
    if (benchPurchedItemsSc) benchPurchedItemsSc->Quit();
    switchCamera(banchCam, false);
  } else if (mechanicBanchCam && mechanicBanchCam->object().activeSelf()) {
    if (mechanichBenchSc) mechanichBenchSc->Quit();
    switchCamera(mechanicBanchCam, false);
  } else if (partsBanchCam && partsBanchCam->object().activeSelf()) {
    if (partsBenchSc) partsBenchSc->Quit();
    switchCamera(partsBanchCam, false);
  } else if (playingMachineCam && playingMachineCam->object().activeSelf()) {
    if (auto* machine = playingMachineCam->object().getComponent<SlotMachineLinks>()) machine->Quit();
    switchCamera(playingMachineCam, false);
  } else if (sefCam && sefCam->object().activeSelf()) {
    switchCamera(sefCam, false);
    if (ShopStation* shop = ShopStation::current()) shop->Quit();
  }
  canMove = true;
  openSecundCamera = false;
  onCameraWiew = false;
  if (backButton) backButton->setActive(false);
  object().setActive(true);
  if (MainGameRuner* hub = MainGameRuner::self()) {
    hub->HideBackButton(true, true);
    hub->SettingsButtonGroupVisible(true);
  }
  opendStation.clear();
  if (GuideHook* g = guide()) g->ShowNextGuideItem("BackButton", true);
}

// Opens the safe without a tap on it. Unlike OpenedStation it gives the guide no step.
void CameraControlMain::OpenSefAddMoney() {
  if (openSecundCamera || !selectionAllowed()) return;
  openSecundCamera = true;
  switchCamera(sefCam, true);
  if (ShopStation* shop = ShopStation::current()) shop->OnStart();
  if (backButton) backButton->setActive(true);
  // Not null here, since selectionAllowed has already required a hub.
  MainGameRuner* hub = MainGameRuner::self();
  if (hub->settingsButtonGroup) hub->settingsButtonGroup->transform().setAsLastSibling();
  hub->setWisibleBackButtonMainRow();
  canMove = false;
  onCameraWiew = true;
  object().setActive(false);
  showBackToGarage(*hub);
  hub->SettingsButtonGroupVisible(false);
}

// Goes from the board straight to the safe without passing through the garage view, so it first
// undoes what opening the table did. OpenedStation then sets openSecundCamera again.
void CameraControlMain::OpenSefOnBonus() {
  if (MissionBoard* board = MissionBoard::current()) board->onCloseWindow();
  switchCamera(tableCam, false);
  if (tableColider) tableColider->setEnabled(true);
  openSecundCamera = false;
  opendStation = "Safe";
  switchCamera(sefCam, true);
  if (ShopStation* shop = ShopStation::current()) shop->OnStartGoOnBonus();
  OpenedStation("Safe");
}

bool CameraControlMain::invoke(std::string_view method, std::string_view) {
  if (method == "OpenSefAddMoney")
    OpenSefAddMoney();
  else if (method == "goBackOnCamera")
    goBackOnCamera();
  else
    return false;
  return true;
}
