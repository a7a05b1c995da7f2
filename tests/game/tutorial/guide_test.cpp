// The tutorial in the hub as a new player meets it: the privacy window and the welcome holding the
// garage until after their OK, the drag step, the station boxes and the arrows on the stations'
// controls, stepping back after a cancelled build or a closed build window, a station the step
// does not want, a step whose control is missing, the screen-edge arrow, and the board's steps
// up to PLAY.

#include <cmath>

#include "game/board/all_mision_info_sc.h"
#include "game/profile/static_value.h"
#include "tests/game/tutorial/guide_fixture.h"

using namespace guide_testing;

namespace {

// Gives the z turn in whole degrees, so that an arrow turned by -90 reads as 270. Adding 360
// before the remainder lifts negative angles into the positive range, and the rounding removes
// float noise so that the tests can compare with exact numbers.
float turn(const GameObject* o) {
  float z = o->transform().localEulerAngles().z;
  z = std::fmod(z + 360.0f, 360.0f);
  return std::round(z);
}

}  // namespace

// The count in finsihedGuideNum goes up by one per finished step: 1 after the privacy OK, 2 after
// the welcome's OK, and 3 once the drag is done, which is where passTheIntroduction leaves the
// other tests.
TEST_F(GuideTest, ThePrivacyWindowAndTheWelcomeHoldTheGarageUntilAfterTheirOk) {
  open();
  ASSERT_NE(onCanvas("PrivacyWindow(Clone)"), nullptr);
  EXPECT_FALSE(hub->rotateEnable);
  EXPECT_FALSE(hub->canSelectObject_) << "the loading screen's end does not unlock under the window";
  float before = yaw();
  drag({900, 300}, {1300, 300});
  EXPECT_EQ(yaw(), before);
  tapStation("BenchWeaponCreft");
  EXPECT_EQ(cam->getOpenStation(), "");

  ASSERT_TRUE(tap("OKButton"));
  EXPECT_EQ(onCanvas("PrivacyWindow(Clone)"), nullptr);
  EXPECT_EQ(textOf("InfoWindowMiddle(Clone)", "InfoText"),
            "Welcome, " + hub->playerName + "!\nLet's get your first rifle ready.");
  EXPECT_FALSE(hub->playerName.empty());
  EXPECT_EQ(guide->finsihedGuideNum, 1);

  ASSERT_TRUE(tap("OkBt"));
  EXPECT_EQ(onCanvas("InfoWindowMiddle(Clone)"), nullptr);
  EXPECT_NE(onCanvas("TouchAndMoveHint(Clone)"), nullptr);
  EXPECT_EQ(message(), "Drag to look around the garage.");
  before = yaw();
  drag({900, 300}, {1300, 300});
  EXPECT_EQ(yaw(), before) << "no drag until 0.8 s after the OK";
  // Waiting out the delay first means the refused tap below is due to the drag step itself and not
  // to the lock that follows the OK.
  wait(Guide::kUnlockDelay);
  tapStation("BenchWeaponCreft");
  EXPECT_EQ(cam->getOpenStation(), "") << "the drag step takes drags, not taps";
  EXPECT_EQ(guide->finsihedGuideNum, 2);
  before = yaw();
  // This is the same drag that was refused twice above. Now it turns the camera, and that finishes
  // the step: the hint goes and the first station box appears.
  drag({900, 300}, {1300, 300});
  EXPECT_NE(yaw(), before);
  EXPECT_EQ(onCanvas("TouchAndMoveHint(Clone)"), nullptr);
  EXPECT_EQ(boxOn(), "BenchWeaponCreft");
  EXPECT_EQ(message(), "Tap the rifle station.");
  EXPECT_TRUE(hub->canSelectObject_);
}

TEST_F(GuideTest, TheWelcomeShowsThePlayersNameAsTyped) {
  struct Case {
    std::string name, shown;
  } cases[] = {
      {"{0}", "Welcome, {0}!\nGo."}, {"{}", "Welcome, {}!\nGo."},         {"%s%n", "Welcome, %s%n!\nGo."},
      {"a;b", "Welcome, a;b!\nGo."}, {"{0}{1}", "Welcome, {0}{1}!\nGo."}, {"", "Welcome, !\nGo."},
  };
  // Only the pattern's own placeholder and semicolon have a meaning: {0} takes the name and ';'
  // becomes a line break. The name must come through untouched, so "a;b" keeps its semicolon and
  // "{0}{1}" is not filled in again.
  for (const Case& c : cases) EXPECT_EQ(Guide::welcomeText("Welcome, {0}!;Go.", c.name), c.shown) << c.name;

  open();
  // The name is changed before the privacy OK because that tap brings up the welcome with the name
  // in it.
  hub->playerName = "%s {} {0}";
  ASSERT_TRUE(tap("OKButton"));
  EXPECT_EQ(textOf("InfoWindowMiddle(Clone)", "InfoText"),
            "Welcome, %s {} {0}!\nLet's get your first rifle ready.");
}

// The count is also the index of the step being shown: 3 is the station's box, 4 SetButton, 5
// Queue1 and 6 SkipTime. Stepping back lowers it, so the same controls are asked for again.
TEST_F(GuideTest, TheRifleStationsStepsAndSteppingBack) {
  open();
  passTheIntroduction();
  tapStation("BenchWeaponCreft");
  ASSERT_EQ(cam->getOpenStation(), "BenchWeaponCreft");
  EXPECT_EQ(boxOn(), "");
  EXPECT_EQ(arrowOn(), "SetButton");
  EXPECT_EQ(turn(guide->arrowOnScreen.get()), 90);
  EXPECT_EQ(message(), "Build the Bolt Rifle.");

  ASSERT_TRUE(tap("SetButton"));
  EXPECT_EQ(arrowOn(), "Queue1");
  EXPECT_EQ(turn(guide->arrowOnScreen.get()), 270);
  ASSERT_TRUE(tap("Queue1"));
  EXPECT_EQ(arrowOn(), "SkipTime");
  EXPECT_EQ(turn(guide->arrowOnScreen.get()), 180);
  EXPECT_EQ(message(), "Finish the build now with gold.");

  ASSERT_TRUE(tap("CloseBuildWindov"));
  EXPECT_EQ(arrowOn(), "Queue1") << "closing the build window goes back to opening it";
  // Closing the window undoes one step, 6 to 5, since the build itself is still queued.
  EXPECT_EQ(guide->finsihedGuideNum, 5);
  ASSERT_TRUE(tap("Queue1"));
  ASSERT_TRUE(tap("Cancle"));
  // Cancelling asks for confirmation first. "Yes" is looked up inside the dialog's copy, so the
  // tap cannot land on a control of the same name elsewhere.
  ASSERT_TRUE(tap(*widgets::findChild(*onCanvas("ConfirmDialog(Clone)"), "Yes")));
  EXPECT_EQ(arrowOn(), "SetButton") << "a cancelled build goes back to building";
  // The cancelled build takes back two steps, 6 to 4, because there is no queued build left to
  // open.
  EXPECT_EQ(guide->finsihedGuideNum, 4);
}

TEST_F(GuideTest, TheBuildFinishedWithGoldLeadsBackToTheGarageAndTheNextStation) {
  open();
  passTheIntroduction();
  tapStation("BenchWeaponCreft");
  // The order matters: each tap brings up the control that the next one needs.
  for (const char* control : {"SetButton", "Queue1", "SkipTime"}) ASSERT_TRUE(tap(control)) << control;
  ASSERT_TRUE(tap(*widgets::findChild(*onCanvas("ConfirmDialog(Clone)"), "Yes")));
  EXPECT_EQ(arrowOn(), "BackButton");
  // The arrow is a child of the control it marks, so its grandparent tells which BackButton was
  // chosen.
  EXPECT_EQ(guide->arrowOnScreen->parentObject()->parentObject()->name(), "MainPanel");
  EXPECT_EQ(turn(guide->arrowOnScreen.get()), 0);
  EXPECT_EQ(message(), "Go back to the garage.");
  pressBack();
  EXPECT_EQ(boxOn(), "BenchParts");
  // Going back finishes step 7, and step 8 is the next station's box.
  EXPECT_EQ(guide->finsihedGuideNum, 8);
}

TEST_F(GuideTest, ThePassiveMessageLetsTouchesThrough) {
  open();
  passTheIntroduction();
  GameObject* window = onCanvas("InfoWindow(Clone)");
  ASSERT_NE(window, nullptr);
  GameObject* panel = widgets::findChild(*window, "Panel");
  // The probe sits exactly at the panel's centre, so a panel that took touches would swallow the
  // tap.
  fixtureScreen("Probe", {{"Under", centreOf(*panel)}});
  GameObject* under = onCanvas("Under");
  // On top of the message the probe would get the tap in either case, and the test would prove
  // nothing.
  under->transform().parent()->setAsFirstSibling();  // drawn below the message
  engine.step();
  EXPECT_TRUE(tap(*under));
}

TEST_F(GuideTest, AStationTheStepDoesNotWantPointsAtTheWayBack) {
  open();
  passTheIntroduction();
  // The step waits for BenchWeaponCreft, so reporting a different name must neither finish it nor
  // move the arrow.
  hub->ShowNextGuideItem("Weapons", true);
  EXPECT_EQ(boxOn(), "BenchWeaponCreft") << "another name leaves the step shown";
  tapStation("Safe");
  ASSERT_EQ(cam->getOpenStation(), "Safe");
  EXPECT_EQ(arrowOn(), "BackButton");
  EXPECT_EQ(message(), "Go back first.");
  // The detour is not a step of its own. The count stays at 3, which is why leaving the station
  // brings the same box back.
  EXPECT_EQ(guide->finsihedGuideNum, 3);
  pressBack();
  EXPECT_EQ(boxOn(), "BenchWeaponCreft");
}

TEST_F(GuideTest, LeavingAStationMidwayPointsAtItAndComingBackResumes) {
  open();
  passTheIntroduction();
  tapStation("BenchWeaponCreft");
  ASSERT_TRUE(tap("SetButton"));
  pressBack();
  EXPECT_EQ(boxOn(), "BenchWeaponCreft");
  // Leaving does not undo the queued build: the box is only the way back to step 5, and opening
  // the station again goes straight to Queue1.
  EXPECT_EQ(guide->finsihedGuideNum, 5);
  // The camera takes no new touch until this time has passed, so the station is tapped after it.
  wait(cam->timeToNextTouch);
  tapStation("BenchWeaponCreft");
  EXPECT_EQ(arrowOn(), "Queue1");
}

TEST_F(GuideTest, AStepWhoseControlIsMissingIsSkipped) {
  open();
  // A step list naming a control the bench does not have.
  guide->infoOfButtonToClicks[4].buttonToClick = "NoSuchButton";
  // The list is changed before the introduction is played, so the guide meets the bad name only
  // when the station opens and step 4 comes up.
  passTheIntroduction();
  tapStation("BenchWeaponCreft");
  // A skipped step is marked as clicked and counted like a finished one, so the count goes from 4
  // to 5 without a tap.
  EXPECT_TRUE(guide->infoOfButtonToClicks[4].itemClicked);
  EXPECT_EQ(guide->finsihedGuideNum, 5);
  EXPECT_EQ(arrowOn(), "Queue1");
}

TEST_F(GuideTest, TheEdgeArrowPointsAtAStationOffScreenOrBehind) {
  open();
  passTheIntroduction();
  GameObject* edge = guide->edgeArrowOnScreen.get();
  ASSERT_NE(edge, nullptr);
  EXPECT_EQ(edge->parentObject(), &safe());
  // The rifle station stands at yaw 111 from the garage camera.
  struct Case {
    float yaw;
    bool shown;
    float x, degrees;
  } cases[] = {{111, false, 0, 0}, {21, true, 1820, 0}, {201, true, 100, 180}, {291, true, 100, 180}};
  // With the station at yaw 111, a camera at 21 has it 90 degrees to the right, so the arrow is at
  // x = 1820, unturned. At 201 it is 90 degrees to the left: x = 100, turned by 180. At 291 it is
  // straight behind, and the left side is used.
  for (const Case& c : cases) {
    cam->transform().setEulerAngles({0, c.yaw, 0});
    // The arrow follows the camera frame by frame, so one step is needed after each turn.
    engine.step();
    EXPECT_EQ(edge->activeSelf(), c.shown) << c.yaw;
    if (!c.shown) continue;
    EXPECT_NEAR(edge->transform().position().x, c.x, 0.5) << c.yaw;
    EXPECT_NEAR(edge->transform().position().y, 540, 0.5) << c.yaw;
    EXPECT_EQ(turn(edge), c.degrees) << c.yaw;
  }
  tapStation("Safe");
  EXPECT_EQ(guide->edgeArrowOnScreen.get(), nullptr) << "the back arrow takes the box's place";
}

TEST_F(GuideTest, TheBoardsStepsLeadToPlayAndTheMissionIsToldToOfferTheZoomChoice) {
  // Step 21 is the table's box, 22 the mission picture and 23 PLAY, so the count ends at 24.
  channel->uDat.guideFinished = 21;
  open([](MainGameRuner& h) {
    // The scene's own board, with its pictures on the table, instead of the fixture's offers.
    auto* real = h.object().getComponent<AllMisionInfoSc>();
    MissionBoard::setCurrent(real, real);
  });
  ASSERT_EQ(boxOn(), "Table");
  EXPECT_EQ(message(), "Open the mission board.");
  // PLAY needs a selected rifle with a scope to start the mission.
  hub->selectedGun = hub->loadGun.front();
  hub->selectedGun->scopeOnGun = hub->loadScope.front();

  tapStation("Table");
  ASSERT_EQ(cam->getOpenStation(), "Table");
  EXPECT_EQ(guide->finsihedGuideNum, 22);
  EXPECT_EQ(message(), "Tap a mission picture.");
  // The picture step has a message only, with neither arrow nor box.
  EXPECT_EQ(guide->arrowOnScreen.get(), nullptr);
  EXPECT_EQ(guide->cubeOnScreen.get(), nullptr);

  wait(0.6);  // the board takes taps a moment after it opens
  GameObject* picture = world().findByPath("Table/MissionBoard/BoardCanvas/MissionImage(Clone)");
  ASSERT_NE(picture, nullptr);
  auto* tableCam = world().findByPath("Table/TableCam")->getComponent<Camera>();
  // The picture hangs in the world and not on the screen canvas, so its position is projected
  // through the table's camera to find the point to touch.
  Vec3 p = tableCam->worldToScreenPoint(picture->transform().position());
  InputDriver input(world());
  input.touchDown(0, {p.x, p.y});
  // A frame between down and up lets the press be seen before the release.
  engine.step();
  input.touchUp(0, {p.x, p.y});
  engine.steps(2);
  ASSERT_NE(onCanvas("MissionInfoPanel(Clone)"), nullptr);
  EXPECT_EQ(arrowOn(), "PlayButton");
  EXPECT_EQ(turn(guide->arrowOnScreen.get()), 90);
  EXPECT_EQ(message(), "Play the mission!");

  ASSERT_TRUE(tap(*widgets::findChild(*onCanvas("MissionInfoPanel(Clone)"), "PlayButton")));
  EXPECT_EQ(guide->finsihedGuideNum, 24);
  EXPECT_TRUE(guide->OnLastGideItem());
  EXPECT_TRUE(StaticValue::guideZoom);
  EXPECT_EQ(controller->calls.back(), "loadSceen:1:Mountain");
}

// The passive message band keeps clear of the control its step points at: over the shop's tabs it
// moves to the foot of the screen, and with the next step back at the top it is at the top again.
TEST_F(GuideTest, ThePassiveMessageMovesOffTheControlItTellsAbout) {
  // Step 17 is the safe's box, followed by the Bonus tab, the Weapons tab and the back button at
  // 20.
  channel->uDat.guideFinished = 17;
  open();
  ASSERT_EQ(boxOn(), "Safe");
  tapStation("Safe");
  ASSERT_EQ(cam->getOpenStation(), "Safe");
  // Without a window or panel this gives {-1, -1}, which fails the final check for the upper half.
  auto band = [&] {
    GameObject* w = onCanvas("InfoWindow(Clone)");
    GameObject* panel = w ? widgets::findChild(*w, "Panel") : nullptr;
    return panel ? centreOf(*panel) : Vec2{-1, -1};
  };
  // Corner 0 is the lower left and corner 2 the upper right. Two boxes are apart if one ends
  // before the other begins on either axis, and touching edges count as apart.
  auto clearOf = [&](const char* control) {
    GameObject* w = onCanvas("InfoWindow(Clone)");
    auto b = widgets::findChild(*w, "Panel")->getComponent<RectTransform>()->worldCorners();
    auto c = onCanvas(control)->getComponent<RectTransform>()->worldCorners();
    return b[2].y <= c[0].y || c[2].y <= b[0].y || b[2].x <= c[0].x || c[2].x <= b[0].x;
  };
  // The tap at the end of each round finishes that tab's step, so the tabs must be listed in the
  // order of the steps.
  for (const char* tab : {"Bonus", "Weapons"}) {
    ASSERT_EQ(arrowOn(), tab);
    EXPECT_TRUE(clearOf(tab)) << tab;
    EXPECT_LT(band().y, 540) << tab << ": at the foot of the screen";
    ASSERT_TRUE(tap(tab)) << "the tab can be seen and tapped";
  }
  ASSERT_EQ(arrowOn(), "BackButton");
  EXPECT_EQ(message(), "Back to the garage.");
  EXPECT_GT(band().y, 540) << "back at the top";
}
