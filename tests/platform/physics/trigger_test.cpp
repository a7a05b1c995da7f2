#include <gtest/gtest.h>

#include "physics_fixture.h"

namespace plat {
namespace {
using testing::PhysicsScene;
using testing::TriggerLog;
using Lines = std::vector<std::string>;

// Moves its object along x by `speed` per frame, as an animation would.
class Slider final : public ComponentT<Slider> {
 public:
  static constexpr std::string_view kTypeName = "Slider";
  float speed = 0;
  void update() override { transform().translate({speed, 0, 0}); }
};

struct TriggerScene : PhysicsScene {
  Lines lines;
  TriggerLog& log(GameObject& o) {
    auto& l = o.addComponent<TriggerLog>();
    l.lines = &lines;
    return l;
  }
};

TEST(Triggers, InitialOverlapEntersOnTheFirstStepAndBothSidesHear) {
  TriggerScene s;
  auto& volume = s.box("Volume", {0, 0, 0}, {4, 4, 4}, true);
  s.log(volume.object());
  auto& person = s.box("Person", {0, 0, 0}, {1, 2, 1});
  person.object().addComponent<Rigidbody>().setKinematic(true);
  auto& plog = s.log(person.object());
  EXPECT_TRUE(s.lines.empty());  // nothing before a physics step
  s.steps(1);
  EXPECT_EQ(s.lines, (Lines{"Volume: enter Person", "Person: enter Volume"}));
  s.steps(3);
  EXPECT_EQ(plog.stays, 3);
  EXPECT_EQ(s.lines.size(), 2u);
}

// Who listens is remembered per collider: a listener switched on or added mid-contact hears the
// next step, one switched off does not, and so does one on a body that takes the collider over.
TEST(Triggers, ListenersSwitchedDuringAContactHearTheNextStep) {
  TriggerScene s;
  auto& volume = s.box("Volume", {0, 0, 0}, {4, 4, 4}, true);
  GameObject& carrier = s.object("Carrier", {0, 0, 0});
  auto& person = s.box("Person", {0, 0, 0}, {1, 2, 1}, false, &carrier.transform());
  auto& ownBody = person.object().addComponent<Rigidbody>();
  ownBody.setKinematic(true);
  auto& clog = s.log(carrier);
  s.steps(2);  // the contact goes on, nobody hears it
  auto& vlog = s.log(volume.object());
  s.steps(1);
  EXPECT_EQ(vlog.stays, 1);
  vlog.setEnabled(false);
  s.steps(1);
  EXPECT_EQ(vlog.stays, 1);
  vlog.setEnabled(true);
  s.steps(1);
  EXPECT_EQ(vlog.stays, 2);
  EXPECT_EQ(clog.stays, 0);  // not the body's object
  s.world.destroy(ownBody);
  carrier.addComponent<Rigidbody>().setKinematic(true);
  s.steps(1);
  EXPECT_EQ(clog.stays, 1);
}

TEST(Triggers, ColliderCarriedByAnAnimatedParent) {
  TriggerScene s;
  s.log(s.box("Door", {5, 0, 0}, {2, 4, 2}, true).object());
  GameObject& cabin = s.object("Cabin", {0, 0, 0});
  cabin.addComponent<Slider>().speed = 0.5f;
  GameObject& rider = s.object("Rider", {0, 0, 0}, &cabin.transform());
  rider.addComponent<Rigidbody>().setKinematic(true);
  rider.addComponent<BoxCollider>().setSize({0.5f, 1, 0.5f});
  s.log(rider);
  // The cabin moves 0.5 per frame after the physics step: step k sees the rider at 0.5 (k - 1).
  // Its box (x +- 0.25) overlaps the door (4..6) from x = 4 (step 9) to x = 6 (step 13).
  s.steps(8);
  EXPECT_TRUE(s.lines.empty());
  s.steps(1);
  EXPECT_EQ(s.lines, (Lines{"Door: enter Rider", "Rider: enter Door"}));
  s.steps(4);
  EXPECT_EQ(s.lines.size(), 2u);
  s.steps(1);
  EXPECT_EQ(s.lines,
            (Lines{"Door: enter Rider", "Rider: enter Door", "Door: exit Rider", "Rider: exit Door"}));
}

TEST(Triggers, FallingBodyLeavesAndEntersVolumes) {
  TriggerScene s;
  s.log(s.box("Hide", {0, 10, 0}, {4, 2, 4}, true).object());
  s.log(s.box("Ground", {0, 0, 0}, {20, 1, 20}, true).object());
  GameObject& head = s.object("Head", {0, 10, 0});
  head.addComponent<SphereCollider>().setRadius(0.2f);
  head.addComponent<Rigidbody>();
  s.steps(1);
  EXPECT_EQ(s.lines, (Lines{"Hide: enter Head"}));
  s.steps(70);  // y = 10 - g dt^2 n (n + 1) / 2: inside the ground volume from step 69 to 73
  EXPECT_EQ(s.lines, (Lines{"Hide: enter Head", "Hide: exit Head", "Ground: enter Head"}));
  EXPECT_LT(head.transform().position().y, 0.7f);
}

TEST(Triggers, TwoEntriesInARowGiveTwoEnters) {
  TriggerScene s;
  s.log(s.box("Stairs", {0, 0, 0}, {2, 2, 2}, true).object());
  auto& person = s.box("Person", {-5, 0, 0}, {0.5f, 1, 0.5f});
  person.object().addComponent<Rigidbody>().setKinematic(true);
  for (float x : {0.f, -5.f, 0.5f, 0.5f, 5.f}) {
    person.transform().setPosition({x, 0, 0});
    s.steps(1);
  }
  EXPECT_EQ(s.lines, (Lines{"Stairs: enter Person", "Stairs: exit Person", "Stairs: enter Person",
                            "Stairs: exit Person"}));
}

TEST(Triggers, RigidBodyOnAnAncestorHearsItsPartsContacts) {
  TriggerScene s;
  s.box("Volume", {0, 0, 0}, {4, 4, 4}, true);
  GameObject& person = s.object("Person", {0, 0, 0});
  person.addComponent<Rigidbody>().setKinematic(true);
  s.log(person);
  s.box("Leg", {0, 0, 0}, {0.5f, 1, 0.5f}, false, &person.transform());
  s.log(s.box("Head", {0, 1, 0}, {0.3f, 0.3f, 0.3f}, false, &person.transform()).object());
  s.steps(1);
  EXPECT_EQ(s.lines, (Lines{"Person: enter Volume", "Head: enter Volume", "Person: enter Volume"}));
}

TEST(Triggers, NoPairWithoutARigidBodyOrInsideOneBody) {
  TriggerScene s;
  s.log(s.box("StaticVolume", {0, 0, 0}, {4, 4, 4}, true).object());
  s.box("Wall", {0, 0, 0}, {1, 1, 1});  // static against static: no contact
  GameObject& person = s.object("Person", {10, 0, 0});
  person.addComponent<Rigidbody>().setKinematic(true);
  s.log(s.box("Outer", {10, 0, 0}, {2, 2, 2}, true, &person.transform()).object());
  s.box("Inner", {10, 0, 0}, {1, 1, 1}, false, &person.transform());  // same body as Outer
  s.steps(2);
  EXPECT_TRUE(s.lines.empty());
}

// A person's box that ignores his own limbs hears another person's, and his own on neither side;
// switched during a contact, his own limbs enter or leave at the next step.
TEST(Triggers, ATriggerIgnoringItsOwnHierarchyHearsOnlyOtherColliders) {
  TriggerScene s;
  auto person = [&](const std::string& name, float x) -> GameObject& {
    GameObject& root = s.object(name, {x, 0, 0});
    root.addComponent<Rigidbody>().setKinematic(true);
    auto& limb = s.box(name + "Arm", {x, 0, 0}, {0.2f, 1, 0.2f}, false, &root.transform());
    limb.object().addComponent<Rigidbody>().setKinematic(true);
    s.log(limb.object());
    return root;
  };
  GameObject& a = person("A", 0);
  person("B", 1.5f);
  auto& near = a.addComponent<BoxCollider>();
  near.setTrigger(true);
  near.setSize({4, 2, 2});
  near.setIgnoreOwnHierarchy(true);
  s.log(a);
  s.steps(2);
  EXPECT_EQ(s.lines, (Lines{"A: enter BArm", "BArm: enter A"}));
  EXPECT_EQ(s.world.system<PhysicsSystem>()->triggerPairCount(), 1u);
  s.lines.clear();
  near.setIgnoreOwnHierarchy(false);
  s.steps(1);
  EXPECT_EQ(s.lines, (Lines{"A: enter AArm", "AArm: enter A"}));
  s.lines.clear();
  near.setIgnoreOwnHierarchy(true);
  s.steps(1);
  EXPECT_EQ(s.lines, (Lines{"A: exit AArm", "AArm: exit A"}));
}

TEST(Triggers, DestroyedOrDeactivatedCollidersDropPairsWithoutExit) {
  TriggerScene s;
  s.log(s.box("Volume", {0, 0, 0}, {10, 4, 4}, true).object());
  auto makePerson = [&](const std::string& name, float x) -> GameObject& {
    auto& c = s.box(name, {x, 0, 0}, {0.5f, 1, 0.5f});
    c.object().addComponent<Rigidbody>().setKinematic(true);
    return c.object();
  };
  GameObject& a = makePerson("A", -2);
  GameObject& b = makePerson("B", 2);
  s.steps(1);
  EXPECT_EQ(s.lines, (Lines{"Volume: enter A", "Volume: enter B"}));
  s.world.destroy(a);
  b.setActive(false);
  s.steps(2);
  EXPECT_EQ(s.lines.size(), 2u);
  b.setActive(true);  // back inside: a new enter
  s.steps(1);
  EXPECT_EQ(s.lines.back(), "Volume: enter B");
  EXPECT_EQ(s.world.system<PhysicsSystem>()->triggerPairCount(), 1u);
}

TEST(Triggers, PairsAreSentInRegistrationOrder) {
  TriggerScene s;
  s.log(s.box("V1", {0, 0, 0}, {4, 4, 4}, true).object());
  auto& p = s.box("P", {0, 0, 0}, {1, 1, 1});
  p.object().addComponent<Rigidbody>().setKinematic(true);
  s.log(s.box("V0", {0, 0, 0}, {4, 4, 4}, true).object());  // registered after P
  s.steps(1);
  EXPECT_EQ(s.lines, (Lines{"V1: enter P", "V0: enter P"}));
}

class Remover final : public ComponentT<Remover> {
 public:
  static constexpr std::string_view kTypeName = "Remover";
  void onTriggerEnter(Collider& other) override { destroy(other.object()); }
};

TEST(Triggers, HandlerDestroyingTheOtherSideIsSafe) {
  TriggerScene s;
  s.box("Kill", {0, 0, 0}, {4, 4, 4}, true).object().addComponent<Remover>();
  GameObject& victim = s.object("Victim", {0, 0, 0});
  victim.addComponent<Rigidbody>().setKinematic(true);
  victim.addComponent<BoxCollider>();
  s.log(victim);
  s.steps(3);
  EXPECT_TRUE(s.lines.empty());  // destroyed before its own side heard of it
  EXPECT_EQ(s.world.findByName("Victim"), nullptr);
}

// Switches a collider off (and, if asked, straight back on) from inside an enter hook.
class Switcher final : public ComponentT<Switcher> {
 public:
  static constexpr std::string_view kTypeName = "Switcher";
  Collider* target = nullptr;  // nullptr: the other side
  bool backOn = false;
  int enters = 0;
  void onTriggerEnter(Collider& other) override {
    if (enters++ > 0) return;
    Collider& c = target ? *target : other;
    c.setEnabled(false);
    if (backOn) c.setEnabled(true);
  }
};

// The hooks run from the step's list of events: a collider switched off by an earlier hook
// hears nothing more of that list and loses its pairs without an exit; one switched back on at
// once hears the rest of the list, and its pairs start over with an enter on the next step.
TEST(Triggers, HooksSwitchingCollidersOffAndOnDuringTheSameStep) {
  struct Case {
    bool backOn;
    Lines firstStep, secondStep;
    std::size_t pairsAfter;
  };
  const Case cases[] = {
      {false, {"V1: enter P"}, {}, 1},
      {true, {"V1: enter P", "V2: enter P"}, {"V2: enter P"}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.backOn ? "back on" : "left off");
    TriggerScene s;
    auto& v1 = s.box("V1", {0, 0, 0}, {4, 4, 4}, true);
    s.log(v1.object());
    auto& v2 = s.box("V2", {0, 0, 0}, {4, 4, 4}, true);
    s.log(v2.object());
    auto& p = s.box("P", {0, 0, 0}, {1, 1, 1});
    p.object().addComponent<Rigidbody>().setKinematic(true);
    auto& sw = v1.object().addComponent<Switcher>();
    sw.target = &v2;
    sw.backOn = c.backOn;
    s.steps(1);
    EXPECT_EQ(s.lines, c.firstStep);
    s.lines.clear();
    s.steps(1);
    EXPECT_EQ(s.lines, c.secondStep);
    EXPECT_EQ(s.world.system<PhysicsSystem>()->triggerPairCount(), c.pairsAfter);
  }
}

// The other side switched off and on inside the hook: its own side still hears this step's enter.
TEST(Triggers, OtherSideSwitchedOffAndOnInAHookStillHearsItsEnter) {
  TriggerScene s;
  auto& v = s.box("V", {0, 0, 0}, {4, 4, 4}, true);
  v.object().addComponent<Switcher>().backOn = true;
  auto& p = s.box("P", {0, 0, 0}, {1, 1, 1});
  p.object().addComponent<Rigidbody>().setKinematic(true);
  s.log(p.object());
  s.steps(1);
  EXPECT_EQ(s.lines, (Lines{"P: enter V"}));
  s.steps(1);  // the pair was dropped with the switch: it enters again
  EXPECT_EQ(s.lines, (Lines{"P: enter V", "P: enter V"}));
  EXPECT_EQ(s.world.system<PhysicsSystem>()->triggerPairCount(), 1u);
}

// Switches a component on from inside an enter hook.
class Enabler final : public ComponentT<Enabler> {
 public:
  static constexpr std::string_view kTypeName = "Enabler";
  Component* target = nullptr;
  void onTriggerEnter(Collider&) override { target->setEnabled(true); }
};

// A listener switched on by a hook hears the later events of the same step; events before the
// first one anybody hears reach nobody.
TEST(Triggers, ListenerSwitchedOnByAHookHearsTheRestOfTheStep) {
  for (bool enablerFirst : {true, false}) {
    SCOPED_TRACE(enablerFirst ? "switched on before its event" : "switched on after its event");
    TriggerScene s;
    auto& first = s.box("V1", {0, 0, 0}, {4, 4, 4}, true);
    auto& second = s.box("V2", {0, 0, 0}, {4, 4, 4}, true);
    auto& p = s.box("P", {0, 0, 0}, {1, 1, 1});
    p.object().addComponent<Rigidbody>().setKinematic(true);
    GameObject& listening = enablerFirst ? second.object() : first.object();
    GameObject& switching = enablerFirst ? first.object() : second.object();
    auto& log = s.log(listening);
    log.setEnabled(false);
    switching.addComponent<Enabler>().target = &log;
    s.steps(1);
    EXPECT_EQ(s.lines, enablerFirst ? Lines{"V2: enter P"} : Lines{});
    s.steps(1);
    EXPECT_EQ(log.stays, 1);
  }
}

}  // namespace
}  // namespace plat
