// The hub camera: drags turn it within the pitch limit, a tap opens the station it hits and the
// back control returns, the dead zone, the pause after leaving a station and the top tool bar.

#include "platform/render/camera.h"
#include "platform/ui/selectable.h"
#include "tests/game/hub/hub_fixture.h"

using namespace hub_testing;

namespace {

// Puts a signed-in guest in the opened hub, plays touches frame by frame, then reads the camera's
// angles, its open station and which objects are active. Tests aim the camera before asking where
// a station lies on the screen, because that point depends on the current view.
class HubCameraTest : public HubTest {
 protected:
  void SetUp() override {
    // The order matters: the base builds the engine and channel that sign-in uses, and the camera
    // is looked up only once the hub scene exists.
    HubTest::SetUp();
    signInGuest();
    hub = &openHub();
    cam = CameraControlMain::self();
    ASSERT_NE(cam, nullptr);
  }
  // Where the centre of a station's collider shows on the screen.
  plat::Vec2 screenPointOf(std::string_view station) {
    plat::GameObject* o = world().findByPath(station);
    auto* box = o->getComponent<plat::BoxCollider>();
    // The collider's centre is local to the station, so it goes to world space before being
    // projected.
    plat::Vec3 p =
        cam->getComponent<plat::Camera>()->worldToScreenPoint(o->transform().transformPoint(box->center()));
    return {p.x, p.y};
  }
  // Each touch phase gets its own frame, so down, move and up arrive separately. Equal points make
  // a tap.
  void drag(plat::Vec2 from, plat::Vec2 to) {
    plat::InputDriver input(world());
    input.touchDown(0, from);
    engine.step();
    input.touchMove(0, to);
    engine.step();
    input.touchUp(0, to);
    engine.step();
    engine.step();
  }
  // Also called after a station closes, so the lookup has to reach inactive objects.
  plat::Camera* stationCamera(std::string_view path) {
    return world().findByPath(path)->getComponent<plat::Camera>();
  }
  bool backButtonShown() {
    return world().findByPath("MainCanvas/SafeScreenArea/MainPanel/BackButton")->activeSelf();
  }
  // Presses the button directly, without a touch that could count as a tap on the scene.
  void pressBack() {
    world()
        .findByPath("MainCanvas/SafeScreenArea/MainPanel/BackButton")
        ->getComponent<plat::Button>()
        ->press();
    engine.step();
  }

  MainGameRuner* hub = nullptr;
  CameraControlMain* cam = nullptr;
};

}  // namespace

TEST_F(HubCameraTest, DraggingTurnsTheCameraAndPitchStopsAtFiftyDegrees) {
  struct Case {
    float dx, dy, yaw, pitch;
  } cases[] = {
      {192, 0, 16, 10},    // 192 px × 160 / 1920 px
      {-192, 0, 344, 10},  // brought back into 0 … 360
      {0, 108, 0, 2},      // up 108 px × 80 / 1080 px
      {0, 5000, 0, -50},   // however far the finger goes
      {0, -5000, 0, 50},
  };
  // Each case starts from yaw 0 and pitch 10, so 108 px up gives 10 - 8 = 2.
  for (auto c : cases) {
    cam->xAngle = 0;
    cam->yAngle = 10;
    drag({960, 500}, {960 + c.dx, 500 + c.dy});
    plat::Vec3 e = cam->transform().eulerAngles();
    EXPECT_NEAR(cam->xAngle, c.yaw, 1e-3) << c.dx << "," << c.dy;
    EXPECT_NEAR(cam->yAngle, c.pitch, 1e-3) << c.dx << "," << c.dy;
    EXPECT_NEAR(std::fmod(e.y + 360, 360), std::fmod(c.yaw + 360, 360), 1e-2);
    EXPECT_TRUE(cam->getOpenStation().empty()) << "a drag is not a tap";
  }
}

TEST_F(HubCameraTest, ATouchBeginningInTheTopToolBarDoesNotTurnTheCamera) {
  plat::Vec3 before = cam->transform().eulerAngles();
  // Begins near the top edge and ends far below it: the starting point decides, however long the
  // drag.
  drag({1500, 1060}, {1900, 600});
  plat::Vec3 after = cam->transform().eulerAngles();
  EXPECT_NEAR(after.x, before.x, 1e-4);
  EXPECT_NEAR(after.y, before.y, 1e-4);
}

TEST_F(HubCameraTest, TappingAStationMovesToItsCameraAndTheBackControlReturns) {
  struct Case {
    const char* station;
    const char* camera;
  } cases[] = {
      {"Table", "Table/TableCam"},
      {"Bench", "Bench/BenchCam"},
      {"BenchWeaponCreft", "BenchWeaponCreft/MechanicBenchCamera"},
      {"BenchParts", "BenchParts/PartsCamera"},
      {"PlayingMachine", "PlayingMachine/PlayingMachineCam"},
      {"Safe", "Safe/SafeCam"},
  };
  for (auto c : cases) {
    cam->transform().setEulerAngles({0, 0, 0});
    plat::Vec3 dir = world().findByPath(c.station)->transform().position() - cam->transform().position();
    // Yaw is measured from +z towards +x, so a station at equal x and z offsets gives 45 degrees.
    float yaw = std::atan2(dir.x, dir.z) * 180 / 3.14159265f;
    cam->transform().setEulerAngles({20, yaw, 0});
    plat::Vec2 p = screenPointOf(c.station);
    drag(p, p);
    EXPECT_EQ(cam->getOpenStation(), c.station);
    EXPECT_TRUE(stationCamera(c.camera)->object().activeInHierarchy()) << c.station;
    EXPECT_FALSE(cam->object().activeSelf()) << "the garage view is off";
    EXPECT_TRUE(backButtonShown());
    pressBack();
    EXPECT_TRUE(cam->getOpenStation().empty());
    EXPECT_FALSE(stationCamera(c.camera)->object().activeSelf());
    EXPECT_TRUE(cam->object().activeSelf());
    EXPECT_FALSE(backButtonShown());
    // Outlasts the half-second pause after leaving, or the next station's tap would be ignored.
    engine.runFor(0.6);
  }
  // Six stations were visited, but the board opens and closes for just one of them.
  EXPECT_EQ(board->opened, 1);
  EXPECT_EQ(board->closed, 1);
}

TEST_F(HubCameraTest, ATapWithinHalfASecondOfLeavingAStationIsIgnored) {
  cam->transform().setEulerAngles({20, 0, 0});
  plat::Vec2 table = screenPointOf("Table");
  drag(table, table);
  ASSERT_EQ(cam->getOpenStation(), "Table");
  pressBack();
  drag(table, table);
  EXPECT_TRUE(cam->getOpenStation().empty()) << "too soon after leaving";
  // Added to the frames the ignored tap already took, this carries the clock past the pause.
  engine.runFor(0.5);
  drag(table, table);
  EXPECT_EQ(cam->getOpenStation(), "Table");
}

TEST_F(HubCameraTest, EightPixelsOfMovementIsStillATapAndTenIsADrag) {
  cam->transform().setEulerAngles({20, 0, 0});
  plat::Vec2 table = screenPointOf("Table");
  struct Case {
    plat::Vec2 offset;
    bool opens;
  } cases[] = {{{8, 0}, true}, {{0, -8}, true}, {{10, 0}, false}, {{0, 10}, false}, {{-10, 3}, false}};
  for (auto c : cases) {
    // The table's point was taken at yaw 0 and pitch 20. A case that drags turns the view, so both
    // the transform and the stored angles (xAngle is yaw, yAngle is pitch) go back to that pose.
    cam->transform().setEulerAngles({20, 0, 0});
    cam->xAngle = 0;
    cam->yAngle = 20;
    drag(table, {table.x + c.offset.x, table.y + c.offset.y});
    EXPECT_EQ(cam->getOpenStation() == "Table", c.opens) << c.offset.x << "," << c.offset.y;
    if (!cam->getOpenStation().empty()) pressBack();
    engine.runFor(0.6);
  }
}

TEST_F(HubCameraTest, ALockedHubNeitherTurnsNorOpensStations) {
  hub->setInputLocked(true);
  cam->transform().setEulerAngles({20, 0, 0});
  plat::Vec2 table = screenPointOf("Table");
  drag(table, table);
  EXPECT_TRUE(cam->getOpenStation().empty());
  // Unlocked, these 240 px would turn the camera 240 × 160 / 1920 = 20 degrees.
  drag({960, 500}, {1200, 500});
  EXPECT_NEAR(cam->transform().eulerAngles().y, 0, 1e-3);
}
