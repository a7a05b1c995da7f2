// The shot: penetration rolls, zones, points and popups, and the reload.

#include <gtest/gtest.h>

#include <deque>

#include "game/mission/main_animations_script.h"
#include "play_fixture.h"

namespace {

using plat::Vec3;

// Pins the values each surface tag gives to the penetration roll. An unknown tag such as Barrel
// still rolls, with c = 0, whereas Window, Target and Untagged ask for no roll at all.
TEST(ShotPenetration, MaterialTable) {
  struct Case {
    const char* tag;
    int c;
    bool roll;
    bool rough;
  };
  const Case cases[] = {
      {"Wood", 3, true, true},      {"Wall", 1, true, true},          {"Concrit", 1, true, true},
      {"Iron", 2, true, true},      {"allMaterjals", 4, true, false}, {"Head", 5, true, false},
      {"Body", 5, true, false},     {"Arms", 6, true, false},         {"Legs", 6, true, false},
      {"Window", 10, false, false}, {"Target", 0, false, false},      {"Untagged", 0, false, false},
      {"Barrel", 0, true, false}};
  for (const Case& k : cases) {
    auto m = gunScript::addChanceToPanetrateMaterial(k.tag);
    EXPECT_EQ(m.c, k.c) << k.tag;
    EXPECT_EQ(m.roll, k.roll) << k.tag;
    EXPECT_EQ(m.rough, k.rough) << k.tag;
  }
  // a = c + walls + armour − count, raised to 1 when below 2.
  EXPECT_EQ(gunScript::penetrationBound(1, 4, 0, 0), 5);
  // The arguments are c, walls, armour and count: 1 + 4 + 3 - 0 = 8.
  EXPECT_EQ(gunScript::penetrationBound(1, 4, 3, 0), 8);
  EXPECT_EQ(gunScript::penetrationBound(2, 0, 0, 0), 2);
  EXPECT_EQ(gunScript::penetrationBound(1, 0, 0, 0), 1);
  // 0 + 1 + 0 - 3 is -2, which is raised to 1.
  EXPECT_EQ(gunScript::penetrationBound(0, 1, 0, 3), 1);
}

// A lane far left of the people: surfaces in front of a lamp; the lamp's popup tells whether the
// bullet got through.
TEST(ShotPenetration, RollsThroughSurfacesInFrontOfALamp) {
  struct Case {
    const char* name;
    // Listed from the rifle outwards; the draws are handed out in the order the shot asks for
    // them.
    std::vector<const char*> surfaces;
    std::vector<int> draws;
    float damage;
    sameInfo::bullet kind;
    bool reached;
  };
  const auto ap = sameInfo::bullet::armorPiercing, normal = sameInfo::bullet::normal;
  // A draw passes when it is not above the bound. At damage 1 a wall's bound is 1 + 1 = 2 and
  // wood's is 3 + 1 = 4, so wood lets a 4 through and stops a 5. Armour piercing adds 3, which
  // lets a 5 through a wall. The last case shows that a window, though it needs no roll, still
  // uses up the limit of 1.
  const Case cases[] = {
      {"window needs no roll", {"Window"}, {9}, 1, normal, true},
      {"wall roll fails", {"Wall"}, {9}, 1, normal, false},
      {"wall roll passes", {"Wall"}, {2}, 1, normal, true},
      {"armour piercing tries again", {"Wall"}, {9, 9}, 1, ap, true},
      {"armour piercing +3", {"Wall"}, {5}, 1, ap, true},
      {"wood at its bound", {"Wood"}, {4}, 1, normal, true},
      {"wood past its bound", {"Wood"}, {5}, 1, normal, false},
      {"two walls over the limit of 1", {"Wall", "Wall"}, {0, 0, 0}, 1, normal, false},
      {"two walls within the limit of 4", {"Wall", "Wall"}, {0, 0, 0}, 4, normal, true},
      {"window then wall with damage 1", {"Window", "Wall"}, {0, 0}, 1, normal, false},
  };
  for (const Case& k : cases) {
    PlayFixture p("getXPoints:1000", 10, k.damage, k.kind);
    std::deque<int> draws(k.draws.begin(), k.draws.end());
    // Replaces the random draw for this rifle. The list is captured by reference, so it must
    // outlive the shot. Once it is empty each further draw is 9, above the bounds of these cases.
    p.gun().penetrationDraw = [&draws] {
      if (draws.empty()) return 9;
      int d = draws.front();
      draws.pop_front();
      return d;
    };
    const Vec3 lamp{-30, 2, 40};
    // The first surface stands at 0.6 of the way to the lamp and the next at 0.7, so the bullet
    // meets them in the listed order.
    float f = 0.6f;
    for (const char* tag : k.surfaces) {
      p.surface(tag, tag, p.between(lamp, f), {3, 3, 0.2f});
      f += 0.1f;
    }
    p.surface("LaneLamp", "Lamp", lamp, {0.5f, 0.5f, 0.5f});
    ASSERT_TRUE(p.fireAt(lamp)) << k.name;
    bool reached = !p.popups.empty() && p.popups.back() == "Lamp shot: 5 points";
    // Popup and score are checked separately, so a lamp that scores without its line, or the
    // reverse, fails.
    EXPECT_EQ(reached, k.reached) << k.name;
    EXPECT_EQ(p.view().achivedPoints, k.reached ? 5 : 0) << k.name;
  }
}

TEST(Shot, HeadShotThroughAWallOnAMovingCallingTarget) {
  PlayFixture p("getXPoints:1000");
  // A draw of 0 passes every roll, so the wall cannot stop the bullet.
  p.gun().penetrationDraw = [] { return 0; };
  Target2& g = p.hold("G1", {-35, 0, 40});
  // Set after hold(), which clears isMoving. The head is also looked up only once the body stands
  // in its new place.
  g.isMoving = true;
  g.callingBodyGuards = true;
  Vec3 head = g.object().transform().find("Head")->position();
  p.surface("Cover", "Wall", p.between(head, 0.8f), {3, 3, 0.3f});
  ASSERT_TRUE(p.fireAt(head));
  EXPECT_TRUE(g.isDead);
  EXPECT_EQ(p.view().achivedPoints, 50);
  // The popup line and the running score are separate figures: the line says 95 while the score
  // gains 50.
  EXPECT_EQ(p.popups.back(), "Height risk, calling bodyguards: 95 points");
  // A second bullet into the body scores nothing.
  std::size_t popups = p.popups.size();
  ASSERT_TRUE(p.fireAt(g.object().transform().find("Chest")->position()));
  EXPECT_EQ(p.view().achivedPoints, 50);
  EXPECT_EQ(p.popups.size(), popups);
}

TEST(Shot, CiviliansCostTenOnEveryHitDeadOrAlive) {
  // A rifle of damage 0 and high draws: each bullet stops in the first part it meets.
  PlayFixture p("getXPoints:1000", 10, 0);
  p.gun().penetrationDraw = [] { return 9; };
  Target2& c = p.hold("C1", {-35, 0, 40});
  ASSERT_TRUE(p.fireAt(c.object().transform().find("LowerLegL")->position()));
  EXPECT_FALSE(c.isDead);
  EXPECT_EQ(p.view().achivedPoints, -10);
  EXPECT_EQ(p.popups.back(), "You killed civilian: -10 points");
  ASSERT_TRUE(p.fireAt(c.object().transform().find("Head")->position()));
  // The head hit kills even at damage 0.
  EXPECT_TRUE(c.isDead);
  plat::Transform* chest = c.object().transform().find("Chest");
  // The chest's position is read before fireAt() waits its 2.05 s, so a body still falling would
  // no longer be where the shot is aimed.
  p.runFor(3);  // the body has come to rest
  ASSERT_TRUE(p.fireAt(chest->position()));
  // Three hits at -10 each: leg, head and the dead body.
  EXPECT_EQ(p.view().achivedPoints, -30);
}

TEST(Shot, LegHitsWoundThenKill) {
  PlayFixture p("killTarget:Frank_Lee");
  Target2& f = p.hold("Frank_Lee", {-35, 0, 40});
  ASSERT_TRUE(p.fireAt(f.object().transform().find("UpperLegR")->position()));
  EXPECT_FALSE(f.isDead);
  EXPECT_EQ(f.helth, 49);
  EXPECT_TRUE(f.hitinLeag);
  EXPECT_EQ(p.popups.back(), "Legs shot: 10 points");
  // Puts the target back with its agent off, undoing any movement since the first hit. The leg's
  // position is read before the wait in fireAt(), so the target must stay put until the shot.
  f.agent->setEnabled(false);
  f.transform().setPosition({-35, 0, 40});
  ASSERT_TRUE(p.fireAt(f.object().transform().find("UpperLegR")->position()));
  EXPECT_TRUE(f.isDead);
  // Both leg hits score 10, the wounding one and the killing one.
  EXPECT_EQ(p.view().achivedPoints, 20);
  // The kill by a leg runs the kill objective's check.
  EXPECT_EQ(p.runner().objectiveState(0), 1);
}

TEST(Shot, LampsGiveFive) {
  PlayFixture p("getXPoints:1000");
  // This lamp belongs to the map itself; the flight-time test below aims at the same one.
  ASSERT_TRUE(p.fireAt({-8, 3, 36}));
  EXPECT_EQ(p.popups.back(), "Lamp shot: 5 points");
  EXPECT_EQ(p.view().achivedPoints, 5);
}

TEST(Shot, TwoPullsCloserThanTimeToShootSpendNothing) {
  PlayFixture p("getXPoints:1000", 5);
  // Aimed high into the sky, so only the bullet count matters.
  ASSERT_TRUE(p.fireAt({0, 200, 50}));
  EXPECT_EQ(p.gun().bulletsInGun, 4);
  p.runFor(1);
  // fireAt() already ran 0.5 s after its pull, so this second pull comes 1.5 s after the first and
  // is refused.
  EXPECT_FALSE(p.view().Fire());
  EXPECT_EQ(p.gun().bulletsInGun, 4);
  EXPECT_EQ(p.view().usetBullets, 1);
}

TEST(Shot, ReloadArithmetic) {
  struct Case {
    int inMag, reserve, size;
    bool ok;
    int mag, left;
  };
  // A reload moves the smaller of the free space and the reserve: with 2 of 10 loaded and 3 in
  // reserve, 3 move; with 30 in reserve, 8 move and 22 stay. A full magazine or an empty reserve
  // refuses and changes nothing.
  const Case cases[] = {{2, 3, 10, true, 5, 0},
                        {2, 30, 10, true, 10, 22},
                        {10, 5, 10, false, 10, 5},
                        {0, 0, 10, false, 0, 0},
                        {0, 10, 10, true, 10, 0}};
  PlayFixture p("getXPoints:1000");
  for (const Case& k : cases) {
    gunScript& g = p.gun();
    g.bulletsInGun = k.inMag;
    g.availableBullets = k.reserve;
    g.maxBulletsInGun = k.size;
    g.getComponent<MainAnimationsScript>()->CanPlayAnimatonNext();  // the last reload's animation is over
    // Despite its name this call carries out the reload: the counts checked next change through
    // it.
    EXPECT_EQ(g.canReload(), k.ok);
    EXPECT_EQ(g.bulletsInGun, k.mag);
    EXPECT_EQ(g.availableBullets, k.left);
  }
}

TEST(Shot, FlightTimeIsTheDistanceAtThePullOverTheSpeed) {
  struct Case {
    int speed;
    float distance;                  // measured before the pull
    int framesMissed, framesStruck;  // still in flight after the first, arrived after the second
  };
  // Frames of 1/60 s: 88 m at 880 m/s is 6 frames, 60 m at 300 m/s 12; speed 0 strikes at once.
  const Case cases[] = {{0, 50, 0, 1}, {880, 88, 5, 7}, {300, 60, 11, 13}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.speed);
    GameSettings normal;
    normal.gameDifficulty = GameSettings::gameDiffic::Normal;  // the distance keeps its value
    PlayFixture p("getXPoints:1000", 10, 4, sameInfo::bullet::normal, normal);
    p.gun().bulletSpeed = c.speed;
    // The steps of fireAt() are done by hand here, because it would run 0.5 s after the pull and
    // pass every arrival.
    p.runFor(2.05);
    p.aimAt({-8, 3, 36});
    p.engine->step();
    // Written after the last frame before the pull, so that no frame can measure the distance anew
    // before Fire() reads it.
    p.view().distance = c.distance;
    ASSERT_TRUE(p.view().Fire());
    // A new measure after the pull changes nothing in flight.
    p.view().distance = 5000;
    p.engine->steps(c.framesMissed);
    EXPECT_EQ(p.view().achivedPoints, 0);
    p.engine->steps(c.framesStruck - c.framesMissed);
    EXPECT_EQ(p.view().achivedPoints, 5);
  }
}

}  // namespace
