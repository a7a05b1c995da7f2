// Colliders below one rigid body move as a group: queries and contacts must still see every change
// to any of them, made at any time in a frame.

#include <gtest/gtest.h>

#include <functional>

#include "physics_fixture.h"

namespace plat {
namespace {
using testing::PhysicsScene;
using testing::TriggerLog;
using Lines = std::vector<std::string>;

struct Person {
  GameObject& root;
  BoxCollider& limb;
};

Person makePerson(PhysicsScene& s, Vec3 at) {
  GameObject& root = s.object("Person", at);
  root.addComponent<Rigidbody>().setKinematic(true);
  BoxCollider& limb = s.box("Limb", at, {1, 1, 1}, false, &root.transform());
  return {root, limb};
}

float distanceAlongZ(Vec3 from) {
  auto hit = Physics::raycast(from, {0, 0, 1});
  return hit ? hit->distance : -1;
}

TEST(ColliderGroups, QueriesSeeEveryChangeMadeEarlierInTheFrame) {
  PhysicsScene s;
  Person p = makePerson(s, {0, 0, 5});
  GameObject& other = s.object("Other", {4, 0, 20});
  other.addComponent<Rigidbody>().setKinematic(true);
  s.steps(1);
  ASSERT_FLOAT_EQ(distanceAlongZ({0, 0, 0}), 4.5f);
  struct Case {
    const char* what;
    Vec3 from;
    float distance;
    std::function<void()> change;
  };
  // clang-format off
  const Case cases[] = {
      {"the root moves", {0, 0, 0}, 7.5f, [&] { p.root.transform().setPosition({0, 0, 8}); }},
      {"the limb moves below it", {3, 0, 0}, 5.5f, [&] { p.limb.transform().setLocalPosition({3, 0, -2}); }},
      {"the limb grows", {3, 0, 0}, 4.5f, [&] { p.limb.setSize({1, 1, 3}); }},
      {"its centre shifts", {3, 0, 0}, 5.5f, [&] { p.limb.setCenter({0, 0, 1}); }},
      {"the root is scaled", {6, 0, 0}, 3, [&] { p.root.transform().setLocalScale({2, 2, 2}); }},
      // Turned a quarter about y, the limb spans x -5..1 and z 1..3.
      {"the root turns", {-4, 0, 0}, 1, [&] { p.root.transform().setEulerAngles({0, 90, 0}); }},
      {"the limb joins another body", {-4, 0, 0}, 1, [&] { p.limb.transform().setParent(&other.transform()); }},
      {"which carries it", {8, 0, 0}, 1, [&] { other.transform().setPosition({14, 0, 20}); }},
      {"it leaves the layers rays see", {8, 0, 0}, -1, [&] { p.limb.object().setLayer(Layers::IgnoreRaycast); }},
  };
  // clang-format on
  for (const Case& c : cases) {
    c.change();
    EXPECT_FLOAT_EQ(distanceAlongZ(c.from), c.distance) << c.what;
  }
}

TEST(ColliderGroups, ContactsInsideAGroupFollowItsMembers) {
  PhysicsScene s;
  Lines lines;
  GameObject& root = s.object("Person", {0, 0, 0});
  root.addComponent<Rigidbody>().setKinematic(true);
  auto& volume = root.addComponent<BoxCollider>();
  volume.setSize({2, 2, 2});
  volume.setTrigger(true);
  root.addComponent<TriggerLog>().lines = &lines;
  BoxCollider& limb = s.box("Limb", {0, 0, 0}, {0.5f, 0.5f, 0.5f}, false, &root.transform());
  limb.object().addComponent<Rigidbody>().setKinematic(true);
  s.steps(1);
  EXPECT_EQ(lines, (Lines{"Person: enter Limb"}));
  auto& limbLog = limb.object().addComponent<TriggerLog>();  // a listener joins mid-contact
  limbLog.lines = &lines;
  root.transform().setPosition({30, 0, 0});  // carried along: nothing changes
  s.steps(2);
  EXPECT_EQ(limbLog.stays, 2);
  limb.transform().setLocalPosition({3, 0, 0});
  s.steps(1);
  limb.transform().setLocalPosition({0.5f, 0, 0});
  s.steps(1);
  volume.setSize({0.2f, 0.2f, 0.2f});
  s.steps(1);
  EXPECT_EQ(lines,
            (Lines{"Person: enter Limb", "Person: exit Limb", "Limb: exit Person", "Person: enter Limb",
                   "Limb: enter Person", "Person: exit Limb", "Limb: exit Person"}));
}

TEST(ColliderGroups, ASphereHoldingAGroupFindsItsMembersInOrder) {
  PhysicsScene s;
  Person p = makePerson(s, {0, 0, 5});
  auto& head = s.object("Head", {0, 1, 5}, &p.root.transform()).addComponent<SphereCollider>();
  head.setRadius(0.3f);
  head.setTrigger(true);
  s.box("Near", {0, 0, 2}, {1, 1, 1});
  s.steps(1);
  auto names = [](const std::vector<Collider*>& cs) {
    std::vector<std::string> out;
    for (auto* c : cs) out.push_back(c->object().name());
    return out;
  };
  EXPECT_EQ(names(Physics::overlapSphere({0, 0, 0}, 50)), (Lines{"Limb", "Head", "Near"}));
  EXPECT_EQ(names(Physics::overlapSphere({0, 0, 0}, 50, Layers::All, TriggerHits::Ignore)),
            (Lines{"Limb", "Near"}));
  EXPECT_EQ(names(Physics::overlapSphere({0, 1.5f, 5}, 0.3f)), (Lines{"Head"}));
  EXPECT_EQ(names(Physics::overlapSphere({0, -0.5f, 3.5f}, 1.1f)), (Lines{"Limb", "Near"}));
  // A part registered after Near joins the person: their registration numbers interleave.
  s.box("Late", {0, -1, 5}, {0.5f, 0.5f, 0.5f}, false, &p.root.transform());
  EXPECT_EQ(names(Physics::overlapSphere({0, 0, 0}, 50)), (Lines{"Limb", "Head", "Near", "Late"}));
}

// A trigger on a body remembers the colliders without a body around it: it must still meet those
// it walks up to, those that appear or move, and a static volume must meet a collider that gets a
// body.
TEST(ColliderGroups, TriggersMeetStaticCollidersTheyReachThatMoveAppearOrGetABody) {
  PhysicsScene s;
  Lines lines;
  GameObject& person = s.object("Person", {0, 0, 0});
  person.addComponent<Rigidbody>().setKinematic(true);
  auto& volume = person.addComponent<BoxCollider>();
  volume.setTrigger(true);
  person.addComponent<TriggerLog>().lines = &lines;
  BoxCollider& post = s.box("Post", {10, 0, 0}, {1, 1, 1});
  s.steps(1);
  for (int i = 0; i < 9; ++i) {
    person.transform().translate({1, 0, 0});
    s.steps(1);
  }
  EXPECT_EQ(lines, (Lines{"Person: enter Post"}));
  s.box("Crate", {9, 0, 0}, {1.5f, 1, 1});
  s.steps(1);
  EXPECT_EQ(lines, (Lines{"Person: enter Post", "Person: enter Crate"}));
  BoxCollider& door = s.box("Door", {9, 0, 5}, {1, 1, 1});
  s.steps(1);
  door.transform().setPosition({9.5f, 0, 0.5f});
  s.steps(1);
  EXPECT_EQ(lines, (Lines{"Person: enter Post", "Person: enter Crate", "Person: enter Door"}));
  s.world.destroy(post.object());  // it leaves the trigger's neighbourhood with it
  s.steps(2);
  EXPECT_EQ(lines.size(), 3u);

  Lines zoneLines;
  auto& zone = s.box("Zone", {-20, 0, 0}, {4, 4, 4}, true);
  zone.object().addComponent<TriggerLog>().lines = &zoneLines;
  BoxCollider& block = s.box("Block", {-20, 0, 0}, {1, 1, 1});
  s.steps(2);
  EXPECT_TRUE(zoneLines.empty());  // two static colliders: no contact
  block.object().addComponent<Rigidbody>().setKinematic(true);
  s.steps(1);
  EXPECT_EQ(zoneLines, (Lines{"Zone: enter Block"}));
}

}  // namespace
}  // namespace plat
