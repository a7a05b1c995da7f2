// Aiming on MiniMap through the headless input: the one-finger look, the pinch and the slider,
// holding the breath, the distance readout, and the edge arrows and main-target marker.
#include <gtest/gtest.h>

#include <cmath>

#include "game/mission/control_camera.h"
#include "game/mission/scope.h"
#include "platform/input/input_driver.h"
#include "platform/render/screen.h"
#include "platform/time/clock.h"
#include "platform/ui/rect_transform.h"
#include "tests/game/mission/play_fixture.h"

namespace {

using plat::Vec2;
using plat::Vec3;
using Normal = sameInfo::bullet;

// Sensitivity is a whole number, which matters for the halving tested below; the other settings
// keep their defaults.
GameSettings withSensitivity(int s, GameSettings::gameDiffic d = GameSettings::gameDiffic::Easy) {
  GameSettings g;
  g.sensitivity = s;
  g.gameDifficulty = d;
  return g;
}

// The one camera that draws the world (the window draws every enabled camera).
plat::Camera& lookCamera(PlayFixture&) {
  // The list is static, so the fixture argument is not read. Exactly one entry is expected, which
  // means that a change of view has to disable one camera as it enables the other.
  std::vector<plat::Camera*> drawn = plat::Camera::allCameras();
  EXPECT_EQ(drawn.size(), 1u);
  return *drawn.front();
}
// Game time runs at the time scale: at 0.3, seven game seconds take about 23 unscaled seconds,
// which is why the waits below allow 60.
double gameTime(PlayFixture& p) { return p.world().clock().time; }

TEST(Aiming, OneFingerTurnsByLookSpeedsThatHalveTheSensitivityInWholeNumbers) {
  struct Case {
    int sensitivity;
    bool scoped;
    float dx, dy;
  };
  // Sensitivities 5 and 9 are odd, so their halves lose a fraction; 4 halves evenly. The unscoped
  // case has to ignore sensitivity altogether.
  const Case cases[] = {{5, true, 200, 100}, {4, true, -150, -60}, {5, false, 300, -120}, {9, true, 50, 50}};
  for (const Case& c : cases) {
    PlayFixture p("", 10, 4, Normal::normal, withSensitivity(c.sensitivity));
    ControlCamera& v = p.view();
    if (c.scoped) v.ZoomFunction();
    p.engine->step();
    plat::InputDriver in(p.world());
    in.touchDown(0, {900, 500});
    // The touch needs a frame of its own before it moves, so that the drag is measured from (900,
    // 500).
    p.engine->step();
    in.touchMove(0, {900 + c.dx, 500 + c.dy});
    p.engine->step();
    // Degrees per full screen width. In the scope at zoom 40, sensitivity 5 gives 5 / 40 * 6 =
    // 0.75, so 200 px of 1920 turn the view by about 0.078 degrees. Outside the scope the width is
    // worth 90 degrees.
    float perX = c.scoped ? float(c.sensitivity) / 40 * 6 : 90;
    // The vertical speed uses integer division: 5 / 2 is 2, giving 0.3 degrees per screen height,
    // so 100 px up change yAngle by about -0.028.
    float perY = c.scoped ? float(c.sensitivity / 2) / 40 * 6 : 45;
    EXPECT_NEAR(v.xAngle, c.dx * perX / 1920, 1e-5) << c.sensitivity << " " << c.scoped;
    EXPECT_NEAR(v.yAngle, -c.dy * perY / 1080, 1e-5) << c.sensitivity << " " << c.scoped;
    // Guards the whole-number halving. With 2.5 in place of 2 the first case would give about
    // -0.035, well outside the 1e-4 margin.
    if (c.sensitivity % 2 == 1 && c.scoped) {
      EXPECT_GT(std::fabs(v.yAngle - (-c.dy * float(c.sensitivity) / 2 / 40 * 6 / 1080)), 1e-4);
    }
    // The rifle pivot follows the wanted angles while the finger stays down.
    p.engine->steps(120);
    // Angles above 180 are folded to negative ones, so 359 becomes -1 and can be compared with
    // xAngle, which is negative for a drag to the left.
    Vec3 e = p.world().findByName("Player")->transform().localEulerAngles();
    float yaw = e.y > 180 ? e.y - 360 : e.y;
    EXPECT_NEAR(yaw, v.xAngle, 0.05);
    in.touchUp(0, {900 + c.dx, 500 + c.dy});
    p.engine->step();
  }
}

TEST(Aiming, TheLookStopsAtItsLimits) {
  PlayFixture p("", 10, 4, Normal::normal, withSensitivity(5));
  ControlCamera& v = p.view();
  plat::InputDriver in(p.world());
  p.engine->step();
  // Unscoped, 5000 px would turn the view by about 234 degrees across and 208 degrees up or down,
  // so both drags run far past the limits, even when the second starts from the opposite one.
  const Vec2 moves[] = {{5000, 5000}, {-5000, -5000}};
  // The horizontal limits are not symmetric: 42 to the right but -40 to the left. Upward drags
  // give negative yAngle.
  const Vec2 expect[] = {{42, -50}, {-40, 50}};
  for (int i = 0; i < 2; ++i) {
    in.touchDown(0, {960, 540});
    p.engine->step();
    in.touchMove(0, Vec2{960, 540} + moves[i]);
    p.engine->step();
    EXPECT_FLOAT_EQ(v.xAngle, expect[i].x);
    EXPECT_FLOAT_EQ(v.yAngle, expect[i].y);
    // Lifted where the drag ended, so that the next touchDown starts a fresh drag and the jump
    // back to the centre is not counted as movement.
    in.touchUp(0, Vec2{960, 540} + moves[i]);
    p.engine->step();
  }
}

TEST(Aiming, PinchStepsAreTheDistanceChangeOverThirtyClampedAndTimeGated) {
  PlayFixture p("killTarget:Frank_Lee,NoZoom", 10, 4, Normal::normal, withSensitivity(5));
  ControlCamera& v = p.view();
  Scope& scope = *v.scope();
  v.ZoomFunction();
  p.engine->steps(5);
  // Objectives are numbered in the order of the offer text, so 1 is NoZoom; 0 is open, 1 achieved
  // and 2 failed. Entering the scope alone must leave it open.
  EXPECT_EQ(p.runner().objectiveState(1), 0);
  plat::InputDriver in(p.world());
  in.touchDown(0, {800, 500});
  in.touchDown(1, {1000, 500});
  p.engine->step();
  in.touchMove(1, {1015, 500});  // +15 px: half a step
  p.engine->step();
  // 15 / 30 is half a step, from 40 to 40.5. The text shows the zoom less 38 and the field of view
  // is 60 less the zoom, hence 2.5x and 19.5.
  EXPECT_FLOAT_EQ(scope.curentZoom, 40.5f);
  EXPECT_EQ(scope.zoomText->text(), "2.5x");
  EXPECT_FLOAT_EQ(scope.scopeCam()->fieldOfView(), 19.5f);
  EXPECT_EQ(p.runner().objectiveState(1), 2) << "zooming breaks the no-zoom rule";
  in.touchMove(1, {1075, 500});  // +60 px one frame later: refused, too soon
  p.engine->step();
  EXPECT_FLOAT_EQ(scope.curentZoom, 40.5f);
  // Lets enough time pass for the next pinch step to be accepted.
  p.engine->steps(3);
  in.touchMove(1, {1175, 500});  // +100 px: clamped to one step
  p.engine->step();
  // 100 / 30 is more than three steps, but one is the most a single change may add: 40.5 becomes
  // 41.5.
  EXPECT_FLOAT_EQ(scope.curentZoom, 41.5f);
  EXPECT_EQ(scope.zoomText->text(), "3.5x");
  // The current zoom takes the place of 40 in the look-speed formula, so the aim turns more slowly
  // as the picture grows.
  EXPECT_NEAR(v.scopeMoveSpeedCalX, 5 / 41.5f * 6 / 1920, 1e-7) << "look speeds follow the zoom";
  in.touchUp(0, {800, 500});
  in.touchUp(1, {1175, 500});
  p.engine->step();
}

TEST(Aiming, PinchingOutsideTheScopeDoesNothing) {
  PlayFixture p("killTarget:Frank_Lee,NoZoom");
  plat::InputDriver in(p.world());
  in.touchDown(0, {800, 500});
  in.touchDown(1, {1000, 500});
  p.engine->step();
  // 30 px would be one full step in the scope, so a zoom still at 40 shows that the pinch was
  // ignored.
  in.touchMove(1, {1030, 500});
  p.engine->step();
  EXPECT_FLOAT_EQ(p.view().scope()->curentZoom, 40);
  EXPECT_EQ(p.runner().objectiveState(1), 0);
}

TEST(Aiming, TheSliderZoomsShowsItsTextAndBreaksTheNoZoomRule) {
  PlayFixture p("killTarget:Frank_Lee,NoZoom");
  ControlCamera& v = p.view();
  v.ZoomFunction();
  v.SetVisibleZoomSlider(true);
  p.engine->step();
  // The press is reported before the value changes, the order a finger on the slider produces.
  v.ZoomSliderPressed();
  v.zoomSlider->setNormalizedValue(0.75f);
  // Checked without an engine step, so the slider has to act within the value change itself. Text
  // and field of view follow the same sums as the pinch: 43 - 38 = 5 and 60 - 43 = 17.
  EXPECT_FLOAT_EQ(v.scope()->curentZoom, 43);
  EXPECT_EQ(v.zoomSliderText->text(), "5x");
  EXPECT_FLOAT_EQ(v.scope()->scopeCam()->fieldOfView(), 17);
  EXPECT_EQ(p.runner().objectiveState(1), 2);
}

TEST(Aiming, HoldingTheBreathSlowsTheGameUntilTheBarIsFullThenRestsAndRefills) {
  PlayFixture p("killTarget:Frank_Lee,NoHoldBreth");
  ControlCamera& v = p.view();
  v.ZoomFunction();
  p.engine->step();
  double start = gameTime(p);
  v.HoldBreath();
  EXPECT_TRUE(v.usetHoldBreath);
  EXPECT_FLOAT_EQ(plat::Time::scale(), 0.3f);
  // The physics step shrinks with the time scale, from 0.02 to 0.006, which keeps 50 physics steps
  // in each unscaled second.
  EXPECT_FLOAT_EQ(p.world().clock().fixedDelta, 0.3f * 0.02f);
  // The press alone breaks the rule; the breath need not be held for any length of time.
  EXPECT_EQ(p.runner().objectiveState(1), 2);
  ASSERT_TRUE(p.engine->runUntil([&] { return gameTime(p) - start > 2; }, 60));
  EXPECT_NEAR(lookCamera(p).fieldOfView(), 55, 0.11) << "the view narrows to 55 while held";
  EXPECT_TRUE(v.usetHoldBreath);
  ASSERT_TRUE(p.engine->runUntil([&] { return !v.usetHoldBreath; }, 60));
  // Seventy steps of 0.1 s of game time, then the bar passes 100 on the next.
  double held = gameTime(p) - start;
  // Seventy-one ticks of 0.1 s make 7.1 s; the bounds leave room for frame timing.
  EXPECT_GE(held, 7.05);
  EXPECT_LT(held, 7.5);
  EXPECT_GT(v.breathBarHeight, 100);
  EXPECT_FLOAT_EQ(plat::Time::scale(), 1);
  EXPECT_FLOAT_EQ(p.world().clock().fixedDelta, 0.02f);
  EXPECT_FALSE(p.runner().canHoldBreth);
  // At scale 1 this run is one second of game time, which is subtracted below to recover the
  // moment of release.
  p.engine->runFor(1);
  EXPECT_FLOAT_EQ(lookCamera(p).fieldOfView(), 60);
  // Six seconds of rest before the bar starts to fall.
  double released = gameTime(p) - 1;
  ASSERT_TRUE(p.engine->runUntil([&] { return v.breathBarHeight < 100; }, 60));
  EXPECT_GE(gameTime(p) - released, 6);
  // Falling below 100 is not enough: a new hold is allowed only once the bar has emptied to zero.
  ASSERT_TRUE(p.engine->runUntil([&] { return p.runner().canHoldBreth; }, 60));
  EXPECT_LE(v.breathBarHeight, 0);
  v.HoldBreath();
  EXPECT_TRUE(v.usetHoldBreath) << "a new hold is allowed after the refill";
}

TEST(Aiming, TheScopeViewDrawsThroughTheScopesViewCameraAndHidesTheScopesObjects) {
  PlayFixture p("killTarget:Frank_Lee");
  ControlCamera& v = p.view();
  Scope& scope = *v.scope();
  plat::GameObject& lens = p.world().createObject("Lens", &scope.transform());
  // The list is filled by hand with one child object, to have something whose hiding and return
  // can be seen.
  scope.hideScopeObjects = {plat::Ref<plat::GameObject>(lens)};
  // Kept from before the zoom, so that leaving the scope can be checked to bring back this very
  // camera and not just a similar one.
  plat::Camera& wide = lookCamera(p);
  EXPECT_EQ(wide.object().name(), "MainCam");
  v.ZoomFunction();
  EXPECT_EQ(&lookCamera(p), scope.scopeWievCamera.get());
  EXPECT_FLOAT_EQ(lookCamera(p).fieldOfView(), 60);
  // The magnified picture comes from the scope camera stacked on the view camera.
  ASSERT_EQ(scope.scopeWievCamera->overlayStack().size(), 1u);
  EXPECT_EQ(scope.scopeWievCamera->overlayStack()[0].get(), scope.scopeCam());
  EXPECT_FALSE(lens.activeSelf());
  // The same call leaves the scope again, so it works as a toggle.
  v.ZoomFunction();
  EXPECT_EQ(&lookCamera(p), &wide);
  EXPECT_TRUE(lens.activeSelf());
}

TEST(Aiming, ThePressBreaksTheNoHoldRuleEvenWhenTheHoldIsRefused) {
  PlayFixture p("killTarget:Frank_Lee,NoHoldBreth");
  ControlCamera& v = p.view();
  // Puts the runner in the state it has while the bar refills. The hold is refused and the speed
  // stays at 1, yet the objective still fails.
  p.runner().canHoldBreth = false;
  v.HoldBreath();
  EXPECT_FALSE(v.usetHoldBreath);
  EXPECT_FLOAT_EQ(plat::Time::scale(), 1);
  EXPECT_EQ(p.runner().objectiveState(1), 2);
}

TEST(Aiming, EveryWayBackToNormalSpeedRestoresThePhysicsStep) {
  enum class Way { shot, resume, quit, restart };
  for (Way way : {Way::shot, Way::resume, Way::quit, Way::restart}) {
    PlayFixture p("killTarget:Frank_Lee");
    ControlCamera& v = p.view();
    v.ZoomFunction();
    p.runFor(2.1);
    v.HoldBreath();
    // Confirms that the slow step is in force; otherwise finding 0.02 at the end would prove
    // nothing.
    ASSERT_FLOAT_EQ(p.world().clock().fixedDelta, 0.006f);
    switch (way) {
      case Way::shot:
        ASSERT_TRUE(v.Fire());
        // The hold does not have to end within Fire() itself, so the test waits for it.
        p.engine->runUntil([&] { return !v.usetHoldBreath; }, 5);
        break;
      case Way::resume:
        v.PouseGame();
        // The pause is laid over a held breath. Resume has to return to 1 and 0.02, not to the 0.3
        // and 0.006 from before the pause.
        EXPECT_FLOAT_EQ(plat::Time::scale(), 0);
        v.Resume();
        break;
      case Way::quit:
        v.Quit();
        break;
      case Way::restart:
        v.Restart();
        break;
    }
    EXPECT_FLOAT_EQ(plat::Time::scale(), 1) << int(way);
    EXPECT_FLOAT_EQ(p.world().clock().fixedDelta, 0.02f) << int(way);
  }
}

TEST(Aiming, DistanceIsThreeTimesTheRayOnEasyAndKeepsItsValueOtherwise) {
  for (auto d :
       {GameSettings::gameDiffic::Easy, GameSettings::gameDiffic::Normal, GameSettings::gameDiffic::Hard}) {
    PlayFixture p("", 10, 4, Normal::normal, withSensitivity(5, d));
    p.surface("Probe", "Wall", {0, 2, 30}, {6, 6, 0.2f});
    p.aimAt({0, 2, 30});
    p.engine->step();
    plat::Transform& cam = p.gun().tempPosScopeCAm->transform();
    // The expected value comes from the same ray, cast from the scope camera's position along its
    // forward direction, so the test does not depend on where exactly that camera stands.
    auto hit = plat::Physics::raycast(cam.position(), cam.forward());
    ASSERT_TRUE(hit);
    ControlCamera& v = p.view();
    if (d == GameSettings::gameDiffic::Easy) {
      EXPECT_NEAR(v.distance, 3 * hit->distance, 0.3);
      EXPECT_EQ(v.scope()->distanceText->text(), std::to_string(std::lround(v.distance)) + "m");
      // Three times a ray of nearly 30 units comes close to 90. The bound makes sure that the ray
      // reached the probe wall and not something nearer.
      EXPECT_GT(v.distance, 80);
    } else {
      EXPECT_EQ(v.distance, 0) << "the distance does not follow the aim";
      EXPECT_EQ(v.scope()->distanceText->text(), "0m");
    }
  }
}

// Markers sit on the 450 ring pointing at people outside the scope's centre.
TEST(Aiming, AlertArrowsAndTheTargetMarkerShowAtTheEdgeTowardOffCentrePeople) {
  PlayFixture p("killTarget:Frank_Lee,bodyguards:2");
  ControlCamera& v = p.view();
  // At 40 units ahead, 12 to the side is about 17 degrees off centre, and the two people stand on
  // opposite sides.
  Target2& guard = p.hold("G1", {-12, 0, 40});
  Target2& frank = p.hold("Frank_Lee", {12, 0, 40});
  v.ZoomFunction();
  v.targetsOnMapToShowAlertArrow = {plat::Ref<Target2>(&guard)};
  // One arrow is made for the one person in the alert list, which therefore has to be filled
  // first.
  v.setArrowsOnScrean(1);
  ASSERT_EQ(v.arrowsOnScrean.size(), 1u);
  ASSERT_TRUE(v.mainTargetMarker);
  plat::GameObject& arrow = *v.arrowsOnScrean[0];
  plat::GameObject& marker = *v.mainTargetMarker;

  struct Case {
    Vec3 aim;
    bool arrowShown, markerShown;
    float arrowX, markerX;  // on the ring: −450 left, 450 right
  };
  // A zero position stands beside a hidden marker and is not compared. Aiming at one person hides
  // that person's marker and leaves the other's at its edge.
  const Case cases[] = {
      {{0, 0, 40}, true, true, -450, 450},  // between them: both outside the centre
      {{-12, 0, 40}, false, true, 0, 450},  // on the bodyguard
      {{12, 0, 40}, true, false, -450, 0},  // on the target
  };
  for (const Case& c : cases) {
    p.aimAt(c.aim);
    p.engine->step();
    EXPECT_EQ(arrow.activeSelf(), c.arrowShown) << c.aim.x;
    EXPECT_EQ(marker.activeSelf(), c.markerShown) << c.aim.x;
    if (c.arrowShown) {
      EXPECT_NEAR(arrow.transform().localPosition().x, c.arrowX, 5);
      EXPECT_NEAR(arrow.transform().localPosition().y, 0, 40);
    }
    if (c.markerShown) {
      EXPECT_NEAR(marker.transform().localPosition().x, c.markerX, 5);
    }
  }
  // The aim goes back to the middle, where the first case showed the marker, so only the death can
  // account for its absence.
  frank.isDead = true;
  p.aimAt({0, 0, 40});
  p.engine->step();
  EXPECT_FALSE(marker.activeSelf()) << "no marker for a dead target";
  // A count of zero empties the list, so the arrow reference must not be used after this.
  v.setArrowsOnScrean(0);
  EXPECT_TRUE(v.arrowsOnScrean.empty());
}

TEST(Aiming, TheSafeAreaPanelFollowsTheScreensSafeAreaFromTheStartAndEveryFrame) {
  struct Case {
    plat::Rect safe;
    plat::Vec2 min, max;
  };
  // Anchors are the safe rectangle's edges divided by the screen size: 96 / 1920 = 0.05 on the
  // left and (96 + 1728) / 1920 = 0.95 on the right.
  const Case cases[] = {{{0, 0, 1920, 1080}, {0, 0}, {1, 1}},
                        {{96, 0, 1728, 1040}, {0.05f, 0}, {0.95f, 1040.f / 1080}}};
  PlayFixture p("killTarget:Frank_Lee");
  plat::GameObject& panel = *p.world().findByName("CanvasSaftyScreen");
  auto* rt = panel.getComponent<plat::RectTransform>();
  ASSERT_NE(rt, nullptr);
  for (const Case& c : cases) {
    plat::Screen::setSafeArea(c.safe);
    p.engine->step();
    EXPECT_NEAR(rt->anchorMin().x, c.min.x, 1e-5);
    EXPECT_NEAR(rt->anchorMin().y, c.min.y, 1e-5);
    EXPECT_NEAR(rt->anchorMax().x, c.max.x, 1e-5);
    EXPECT_NEAR(rt->anchorMax().y, c.max.y, 1e-5);
  }
  // Paused, the panel still follows a turned screen.
  p.view().PouseGame();
  // On the turned screen the same margins lie at top and bottom, so the lower anchor is 96 / 1920
  // = 0.05 and the width is used in full.
  plat::Screen::setSize(1080, 1920);
  plat::Screen::setSafeArea({0, 96, 1080, 1728});
  p.engine->step();
  EXPECT_NEAR(rt->anchorMin().y, 0.05f, 1e-5);
  EXPECT_NEAR(rt->anchorMax().x, 1, 1e-5);
}

TEST(Aiming, AfterTheOpeningTheAimRigBlendsInOverAQuarterSecond) {
  PlayFixture p("killTarget:Frank_Lee");
  ControlCamera& v = p.view();
  plat::GameObject& rig = p.world().createObject("Rig 1", &v.transform());
  v.aimRig = rig.addComponent<plat::AimRig>();
  v.ShowHandsAndGun(true);
  // The blend starts from zero within the call, and the checks below catch it partway before it
  // settles at exactly 1.
  EXPECT_FLOAT_EQ(v.aimRig->weight(), 0);
  p.engine->steps(3);
  EXPECT_GT(v.aimRig->weight(), 0);
  EXPECT_LT(v.aimRig->weight(), 0.5f);
  p.runFor(0.3);
  EXPECT_FLOAT_EQ(v.aimRig->weight(), 1);
}

TEST(Aiming, TheViewsAudioSourceStartsWithTheSceneAndItsSoundsStopAndUnload) {
  plat::AudioClip ambience("Ambience", 60);
  plat::AudioClip empty("Empty", 1);
  // The callback sets the clip while the scene is being prepared, so that the source has it when
  // it starts. Both clips are declared before the fixture and so outlive the world that points at
  // them.
  PlayFixture p("killTarget:Frank_Lee", 10, 4, Normal::normal, {}, {}, [&](plat::World& w) {
    // The scene's view source carries a clip.
    auto* view = w.findObjectOfType<ControlCamera>();
    view->getComponent<plat::AudioSource>()->setClip(&ambience);
    view->noBulletInGunSound = &empty;
  });
  ControlCamera& v = p.view();
  ASSERT_TRUE(v.audioSource);
  EXPECT_TRUE(v.audioSource->isPlaying());
  v.StopPlayingSound();
  EXPECT_FALSE(v.audioSource->isPlaying());
  v.RemoveSounds();
  // The empty-rifle sound is unloaded together with the clip on the view's own source, though it
  // was not the one playing.
  EXPECT_FALSE(empty.isDataLoaded());
  EXPECT_FALSE(ambience.isDataLoaded());
}

}  // namespace
