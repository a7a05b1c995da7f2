// People on MiniMap: routes and waits, suspicion, panic and telling, hiding, the alarm, wounds,
// the stairs and hidden-body volumes.

#include <gtest/gtest.h>

#include "../mission/play_fixture.h"
#include "game/targets/walking_character.h"

namespace {

using plat::Vec3;

// Holds a person at a place with its agent on (it reacts and walks, but has no route).
Target2& stand(PlayFixture& p, const std::string& name, Vec3 at, float yaw = 0) {
  Target2& t = p.hold(name, at);
  t.transform().setEulerAngles({0, yaw, 0});
  t.agent->setEnabled(true);
  return t;
}

TEST(People, RouteChoiceNeverRepeatsAPointAndAOnePointRouteStaysIdle) {
  PlayFixture p("getXPoints:1000");
  Target2& f = *p.person("Frank_Lee");
  f.pointsToVisit.push_back(Stops(*p.world().findByName("G2a"), 4, Stops::onReachPintAnimation::Nothing));
  std::vector<int> chosen;
  for (int i = 0; i < 60 * 150; ++i) {
    p.engine->step();
    if (f.lastVisitedPoint >= 0 && (chosen.empty() || chosen.back() != f.lastVisitedPoint))
      chosen.push_back(f.lastVisitedPoint);
  }
  ASSERT_GE(chosen.size(), 4u);
  for (std::size_t i = 1; i < chosen.size(); ++i) EXPECT_NE(chosen[i], chosen[i - 1]);

  Target2& c = *p.person("C2");
  // With a single stop left there is no other one to choose, so the index stays at -1 and the
  // person stands still for the whole minute.
  c.pointsToVisit.resize(1);
  p.runFor(60);
  EXPECT_EQ(c.lastVisitedPoint, -1);
  EXPECT_FALSE(c.isMoving);
}

TEST(People, AWaitEndsWithThreeSecondsOfGettingUp) {
  PlayFixture p("getXPoints:1000");
  Target2& f = *p.person("Frank_Lee");
  // Arrival is caught while lastVisitedPoint still reads -1, and only a stop with the Sit
  // animation will do, since the checks below follow that flag.
  ASSERT_TRUE(p.engine->runUntil(
      [&] {
        return f.onPoint && f.lastVisitedPoint == -1 &&
               f.animationOnPoint == Stops::onReachPintAnimation::Sit;
      },
      120));
  p.runFor(1.1);
  EXPECT_TRUE(f.anim->getBool("Sit"));
  p.runFor(8);  // 9.1 s after arrival: the wait of 12 s less the getting-up
  EXPECT_FALSE(f.anim->getBool("Sit"));
  EXPECT_FALSE(f.isMoving);
  // This is 1.1 + 8 + 3.1 = 12.2 s after arrival, just past the 12 s wait. The Sit flag was
  // already down at 9.1 s, just after 12 - 3 = 9, so the last three seconds pass on the spot
  // before walking starts.
  p.runFor(3.1);
  EXPECT_TRUE(f.isMoving);
}

TEST(People, ANearMissMakesSuspiciousAndCalmAgainAfterTheHold) {
  PlayFixture p("getXPoints:1000");
  Target2& c = stand(p, "C2", {-35, 0, 40});
  // The aim point is 0.4 beside the person and 1 above its position. Level 1 comes with the
  // question mark, and 3.2 s later both must be gone.
  ASSERT_TRUE(p.fireAt(c.transform().position() + Vec3{0.4f, 1.0f, 0}));
  EXPECT_EQ(c.alertPlayer, 1);
  ASSERT_NE(c.shownPicture(), nullptr);
  EXPECT_EQ(c.shownPicture()->name(), "QuestionMarkpng 1");
  p.runFor(3.2);
  EXPECT_EQ(c.alertPlayer, 0);
  EXPECT_EQ(c.shownPicture(), nullptr);
}

TEST(People, AnImpactNearbySendsToLookThenBackAfterFiveSeconds) {
  PlayFixture p("getXPoints:1000");
  Target2& c = stand(p, "C2", {-30, 0, 40});
  const Vec3 impact{-27, 0, 40};
  ASSERT_TRUE(p.fireAt(impact));
  EXPECT_EQ(c.alertPlayer, 1);
  ASSERT_TRUE(p.engine->runUntil(
      [&] { return c.onPoint && Vec3::distance(c.transform().position(), impact) < 1; }, 20));
  // The five seconds count from arrival, not from the shot: after 4.5 s the person is still
  // suspicious, after 4.5 + 1.2 = 5.7 s it is calm.
  p.runFor(4.5);
  EXPECT_EQ(c.alertPlayer, 1);
  p.runFor(1.2);
  EXPECT_EQ(c.alertPlayer, 0);
  // A stopping distance left above 0 would make the next walk end short of its target.
  EXPECT_EQ(c.agent->stoppingDistance(), 0);
}

TEST(People, APanickingCivilianTellsTheNearestBodyguard) {
  PlayFixture p("getXPoints:1000");
  // At yaw 0 C1 faces +z, so the body at (2, 0, 36) lies ahead of it, about 6.3 away. The guard
  // faces +x and has to learn of the body from C1.
  Target2& c = stand(p, "C1", {0, 0, 30});
  Target2& g = stand(p, "G2", {10, 0, 30}, 90);  // looking away from the body
  Target2& f = p.hold("Frank_Lee", {2, 0, 36});
  f.dieOperation(1, false, false);
  ASSERT_TRUE(p.engine->runUntil([&] { return c.ProtocolPenic(); }, 2));
  EXPECT_EQ(c.shownPicture()->name(), "!");
  EXPECT_EQ(c.agent->speed(), c.runSpeed);
  EXPECT_EQ(c.closestGuard.get(), &g.object());
  // The runner stops 3 short of a standing guard; the guard walking up makes the contact.
  p.runFor(1);
  // The agent goes off first so that it cannot walk the guard away from the spot it is put on, 0.6
  // beside the runner.
  g.agent->setEnabled(false);
  g.transform().setPosition(c.transform().position() + Vec3{0.6f, 0, 0});
  ASSERT_TRUE(p.engine->runUntil([&] { return c.nextToBodyguard; }, 2));
  EXPECT_EQ(c.personTalkingTo.get(), &g);
  EXPECT_EQ(g.dedPerson.get(), &f.object());
}

TEST(People, HidersTakeTheNearestFreeHidePointsAndNoneLeftStaysAlarmed) {
  PlayFixture p("getXPoints:1000");
  Target2& a = stand(p, "C1", {-11, 0, 31});
  Target2& b = stand(p, "C2", {-11, 0, 33});
  a.hideAndSik(0, true, false);
  b.hideAndSik(0, true, false);
  // C1 stands about 1.4 from H1 and C2 about 3.2. Both ask before any time passes, so the second
  // must end up with another point although H1 is close to it too.
  p.runFor(2.1);
  auto& visited = p.runner().wisitedHidenPoints;
  EXPECT_EQ(visited.getValue(0), 0);  // H1 (-12, 0, 30) is the nearest for the first
  EXPECT_NE(visited.getValue(1), 0);
  EXPECT_EQ(a.lastVisitedPoint, -2);
  EXPECT_TRUE(a.hide);

  PlayFixture q("getXPoints:1000");
  // The points and the record of which are taken are emptied together, so that both describe zero
  // hiding places.
  q.runner().pointsToHide.clear();
  q.runner().wisitedHidenPoints = speselList(0);
  Target2& c = stand(q, "C1", {-11, 0, 31});
  c.hideAndSik(0, true, false);
  q.runFor(3);
  EXPECT_EQ(c.alertPlayer, 2);
  EXPECT_FALSE(c.hide);
  EXPECT_EQ(c.lastVisitedPoint, -1);
}

TEST(People, AHiddenCivilianWithNobodyLeftToProtectLosesAfterTenSeconds) {
  PlayFixture p("getXPoints:1000");
  // The deaths come before the hiding, so nobody is left to protect by the time C2 is told to
  // hide.
  for (const char* n : {"Frank_Lee", "G1", "G2"}) p.person(n)->dieOperation(1, false, false);
  Target2& c = stand(p, "C2", {-11, 0, 31});
  c.hideAndSik(0, true, false);
  ASSERT_TRUE(p.engine->runUntil([&] { return p.runner().gameOverMissions; }, 20));
  EXPECT_TRUE(p.runner().gameOver);
  p.runFor(1.05);
  ASSERT_FALSE(p.runner().countDownShown().empty());
  EXPECT_EQ(p.runner().countDownShown().front(), "Mission ends in: 11s");
  EXPECT_TRUE(p.engine->runUntil([&] { return p.runner().runResult == GameRunner::runEnd::lost; }, 60));
}

TEST(People, ALegHitLimpsAndHides) {
  PlayFixture p("getXPoints:1000");
  Target2& c = stand(p, "C1", {-11, 0, 31});
  EXPECT_EQ(c.hitInLegs(3, true), 10);
  EXPECT_EQ(c.helth, 49);
  EXPECT_EQ(c.agent->speed(), c.hitInLegWalkSpeed);
  EXPECT_TRUE(c.anim->getBool("HitInLeg"));
  EXPECT_EQ(c.anim->currentState(), "HitInLeag");
  EXPECT_EQ(c.shownPicture()->name(), "Alert");
  p.runFor(2.1);
  EXPECT_TRUE(c.hide);
  // Going into hiding must not bring back a faster speed: the wounded person keeps the limping
  // speed it got at the hit.
  EXPECT_EQ(c.agent->speed(), c.hitInLegWalkSpeed);
}

TEST(People, StairsSlowThePersonAndRestoreItsSpeed) {
  PlayFixture p("getXPoints:1000");
  Target2& c = stand(p, "C1", {-9, 0, 43});
  p.runFor(0.1);
  EXPECT_TRUE(c.walkingOnstairs);
  EXPECT_EQ(c.agent->speed(), c.walkOnStairsSpeed);
  // The agent is switched off so that it does not interfere with the jump off the stairs. The flag
  // must clear and the speed return to 1.4 even so.
  c.agent->setEnabled(false);
  c.transform().setPosition({-20, 0, 30});
  p.runFor(0.1);
  EXPECT_FALSE(c.walkingOnstairs);
  EXPECT_FLOAT_EQ(c.agent->speed(), 1.4f);
}

TEST(People, TheHiddenBodyVolumePaysOnlyForABodyAndOnce) {
  PlayFixture p("getXPoints:1000");
  Target2& c = stand(p, "G2", {10, 0, 40});
  p.runFor(0.1);
  c.agent->setEnabled(false);
  c.transform().setPosition({10, 0, 46});  // a living head leaves the volume
  p.runFor(0.1);
  EXPECT_EQ(p.view().achivedPoints, 0);
  c.transform().setPosition({10, 0, 40});
  p.runFor(0.1);
  // The person is back at z 40 before it dies, so the first move of the dead head to z 46 is a
  // real exit from the volume.
  c.dieOperation(1, false, false);
  plat::Transform& head = *c.object().transform().find("Head");
  // The dead head goes out to z 46 three times, twice here and once after the loop, yet the score
  // stops at one payment of 150.
  for (int i = 0; i < 2; ++i) {
    head.setPosition({10, 1.5f, 46});
    p.runFor(0.05);
    head.setPosition({10, 1.5f, 40});
    p.runFor(0.05);
  }
  head.setPosition({10, 1.5f, 46});
  p.runFor(0.05);
  EXPECT_EQ(p.view().achivedPoints, 150);
  EXPECT_EQ(p.popups.back(), "Target hidden: 150 points");
}

}  // namespace
