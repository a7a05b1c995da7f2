#pragma once
// The hub's main camera: one-finger drags turn it (yaw, and pitch within 50 degrees), a tap casts a
// ray and opens the station whose object it hits by switching to that station's camera, and the
// hub's back control returns to the garage view. Reachable as the class-wide self().

#include <string>

#include "game/workshop/bench_purched_items_sc.h"
#include "game/workshop/mechanich_bench_sc.h"
#include "platform/core/math.h"
#include "platform/physics/collider.h"
#include "platform/render/camera.h"
#include "platform/scene/component.h"
#include "platform/scene/game_object.h"

class MainGameRuner;

class CameraControlMain : public plat::ComponentT<CameraControlMain> {
 public:
  static constexpr std::string_view kTypeName = "CameraControlMain";

  static CameraControlMain* self() { return self_.get(); }

  bool debug = false;
  plat::Ref<plat::GameObject> backButton;
  plat::Ref<plat::Camera> tableCam, banchCam, mechanicBanchCam, partsBanchCam, playingMachineCam, sefCam;
  plat::Ref<plat::Collider> tableColider;
  // The bench screens on the rifle and parts station cameras ("MechanichBenchSc", "PartsBenchSc").
  plat::Ref<MechanichBenchSc> mechanichBenchSc, partsBenchSc;
  // The rifle assembly screen on the assembly bench's camera.
  plat::Ref<BenchPurchedItemsSc> benchPurchedItemsSc;
  // Height in pixels of the hub's top tool bar; touches that begin inside it do not drag.
  int toolBarHeight = 140;

  bool canMove = true;
  plat::Vec3 firstpoint, secondpoint;
  float xAngle = 0, yAngle = 0, xAngTemp = 0, yAngTemp = 0;
  bool onbutton = false;
  plat::Vec3 dragOrigin, pos;
  bool onCameraWiew = false;
  bool move = false;
  float timeToNextTouch = 0.5f;
  double timeSpend = -1e9;
  bool openSecundCamera = false;
  bool moveFirstTime = true;
  int toolBarTopPosWidth = 0;

  void visitFields(plat::FieldVisitor& v) override;
  void awake() override;
  void start() override;
  void update() override;
  void onDestroy() override;

  void Inicilize();
  void goBackOnCamera();
  void OpenSefAddMoney();
  void OpenSefOnBonus();
  // Opens the station of that object name, as a tap on it does; false when nothing opened.
  bool handleHit(const std::string& objectName);
  const std::string& getOpenStation() const { return opendStation; }
  bool invoke(std::string_view method, std::string_view argument) override;

 private:
  void touchMode();
  void mouseMode();
  void tapAt(plat::Vec2 screen);
  void OpenedStation(const std::string& name);
  void showBackToGarage(MainGameRuner& hub);
  void switchCamera(plat::Ref<plat::Camera>& cam, bool on);
  bool selectionAllowed() const;

  static inline plat::Ref<CameraControlMain> self_;
  std::string opendStation;
  bool mouseMoved_ = false;
  bool movedPastHint_ = false;
};
