/*
 * Checks the core rules of World: the order of hooks, destruction, lookups, the transform
 * hierarchy and the dispatch of frame hooks. Most tests build a small tree, step the world by a
 * fixed 1/60 s and compare the shared hook log with an exact list. Creating, activating and
 * destroying objects act at once, while start, update, delayed destruction and the freeing of
 * memory happen inside step.
 */
#include "platform/scene/world.h"
#include "platform/core/log.h"

#include <gtest/gtest.h>

#include <functional>

#include "probe.h"

using namespace plat;
using plat::testing_support::hookLog;
using plat::testing_support::Probe;
using plat::testing_support::ProbeT;

namespace {
constexpr float kDt = 1.f / 60;

struct WorldTest : testing::Test {
  World world;
  Scene& scene = world.createScene("Test");
  void SetUp() override { hookLog().clear(); }
};

// Destroys other objects from its update.
struct Destroyer : ComponentT<Destroyer> {
  static constexpr std::string_view kTypeName = "Destroyer";
  std::vector<Ref<GameObject>> victims;
  void update() override {
    // A Ref reads empty once its object is destroyed, so the check skips victims already handled
    // in an earlier frame.
    for (auto& v : victims)
      if (v) destroy(*v);
  }
};
}  // namespace

TEST_F(WorldTest, HooksRunInLifecycleOrder) {
  GameObject& o = world.createObjectIn(scene, "A");
  auto& p = testing_support::addProbe(o, "a");
  // The object is active, so awake and onEnable run inside addComponent, before any step.
  EXPECT_EQ(hookLog(), (std::vector<std::string>{"a.awake", "a.onEnable"}));
  // The first step brings start and then update, the second only update, since start runs once.
  world.step(kDt);
  world.step(kDt);
  o.setActive(false);
  o.setActive(true);
  p.setEnabled(false);
  // The probe was disabled just before, so its onDisable is already in the log and destruction
  // adds onDestroy alone.
  world.destroy(o);
  EXPECT_EQ(hookLog(), (std::vector<std::string>{"a.awake", "a.onEnable", "a.start", "a.update", "a.update",
                                                 "a.onDisable", "a.onEnable", "a.onDisable", "a.onDestroy"}));
}

TEST_F(WorldTest, StartOrderFollowsExecutionOrderThenCreationOrder) {
  GameObject& o = world.createObjectIn(scene, "A");
  o.addComponent<ProbeT<0>>("late1");
  o.addComponent<ProbeT<-20>>("early");
  o.addComponent<ProbeT<0>>("late2");
  o.addComponent<ProbeT<-10>>("middle");
  // Awake and onEnable of the four probes are dropped here, so the log holds exactly four starts
  // followed by four updates after the step.
  hookLog().clear();
  world.step(kDt);
  // The first four entries must all be starts: the start pass covers every component before the
  // first update runs. Lower orders go first, -20, -10, 0, and the two at 0 keep the order in
  // which they were added.
  std::vector<std::string> starts(hookLog().begin(), hookLog().begin() + 4);
  EXPECT_EQ(starts, (std::vector<std::string>{"early.start", "middle.start", "late1.start", "late2.start"}));
  std::vector<std::string> updates(hookLog().begin() + 4, hookLog().end());
  EXPECT_EQ(updates,
            (std::vector<std::string>{"early.update", "middle.update", "late1.update", "late2.update"}));
}

TEST_F(WorldTest, RefsReadEmptyAfterDestroyAndTheObjectLeavesLookupsAtOnce) {
  GameObject& parent = world.createObjectIn(scene, "Parent");
  GameObject& child = world.createObject("Child", &parent.transform());
  child.setTag("Target");
  Ref<GameObject> parentRef(parent), childRef(child);
  Ref<Probe> probe(testing_support::addProbe(child, "c"));
  ASSERT_EQ(world.findWithTag("Target"), &child);
  // Destroying the parent takes the child and its components along, and the Refs and lookups must
  // show it before the next step.
  world.destroy(parent);
  EXPECT_FALSE(parentRef);
  EXPECT_FALSE(childRef);
  EXPECT_FALSE(probe);
  EXPECT_EQ(world.findWithTag("Target"), nullptr);
  EXPECT_EQ(scene.rootCount(), 0);
  world.step(kDt);  // frees them
  EXPECT_FALSE(childRef);
}

TEST_F(WorldTest, DestroyDuringUpdateSkipsTheVictimsInTheSameFrame) {
  // The killer is created first because objects of equal execution order update in creation order;
  // created last, it would find both probes already updated.
  GameObject& killer = world.createObjectIn(scene, "Killer");
  auto& d = killer.addComponent<Destroyer>();
  GameObject& v1 = world.createObjectIn(scene, "V1");
  GameObject& v2 = world.createObjectIn(scene, "V2");
  testing_support::addProbe(v1, "v1");
  testing_support::addProbe(v2, "v2");
  world.step(kDt);  // starts everything; v1 and v2 update once
  // The killer is its own last victim. Its update loop still reads the victims vector after that,
  // which works because destroyed objects stay in memory until a later point of the step.
  d.victims = {Ref<GameObject>(v2), Ref<GameObject>(killer)};
  hookLog().clear();
  world.step(kDt);
  // The killer updates first: v2 is gone before its turn, v1 still updates.
  EXPECT_EQ(hookLog(), (std::vector<std::string>{"v2.onDisable", "v2.onDestroy", "v1.update"}));
}

TEST_F(WorldTest, DelayedDestroyRunsOnGameTime) {
  GameObject& o = world.createObjectIn(scene, "Effect");
  Ref<GameObject> ref(o);
  // At 1/60 s a frame, 0.5 s of game time takes 30 frames.
  world.destroy(o, 0.5f);
  Time::setScale(0);
  // Sixty frames are a full second of unscaled time, twice the delay, so a countdown on real time
  // would already have destroyed the object.
  for (int i = 0; i < 60; ++i) world.step(kDt);
  EXPECT_TRUE(ref);  // paused: game time stands still
  Time::setScale(1);
  int frames = 0;
  // The limit of 100 frames makes a destroy that never comes fail the count below instead of
  // hanging the test.
  while (ref && frames < 100) {
    world.step(kDt);
    ++frames;
  }
  EXPECT_EQ(frames, 30);
}

TEST_F(WorldTest, LookupsSearchLoadedScenesInOrderAndSkipInactiveObjects) {
  Scene& second = world.createScene("Second");
  GameObject& a = world.createObjectIn(scene, "A");
  GameObject& hidden = world.createObject("Hidden", &a.transform());
  GameObject& b = world.createObject("B", &a.transform());
  GameObject& c = world.createObjectIn(second, "C");
  GameObject& d = world.createObjectIn(scene, "D");
  for (GameObject* o : {&hidden, &b, &c, &d}) o->setTag("Target");
  hidden.setActive(false);
  // Scenes are walked in load order and each tree depth first: B under A precedes the root D, and
  // C comes last although it was created before D.
  EXPECT_EQ(world.findAllWithTag("Target"), (std::vector<GameObject*>{&b, &d, &c}));
  EXPECT_EQ(world.findWithTag("Target"), &b);
  EXPECT_EQ(world.findByPath("A/B"), &b);
  EXPECT_EQ(world.findByPath("A/Nope"), nullptr);
  EXPECT_EQ(a.transform().find("Hidden"), &hidden.transform());  // child search includes inactive
  // A is the one object here that never got a tag, so this also shows the default tag's name.
  EXPECT_EQ(world.findWithTag("Untagged"), &a);
}

TEST_F(WorldTest, HierarchyKeepsAuthoredOrderAndWorldPose) {
  GameObject& root = world.createObjectIn(scene, "Root");
  root.transform().setPosition({10, 0, 0});
  root.transform().setEulerAngles({0, 90, 0});
  GameObject& a = world.createObject("A", &root.transform());
  GameObject& b = world.createObject("B", &root.transform());
  GameObject& c = world.createObject("C", &root.transform());
  a.transform().setLocalPosition({0, 0, 1});
  // A yaw of 90 degrees turns local +z into world +x, so the child's (0, 0, 1) lands at x = 10 + 1
  // = 11 and z = 0.
  Vec3 p = a.transform().position();
  EXPECT_NEAR(p.x, 11, 1e-5);
  EXPECT_NEAR(p.z, 0, 1e-5);
  // The order goes from A, B, C to B, C, A, which leaves C at index 1.
  a.transform().setAsLastSibling();
  EXPECT_EQ(&root.transform().child(0), &b.transform());
  EXPECT_EQ(&root.transform().child(2), &a.transform());
  EXPECT_EQ(c.transform().siblingIndex(), 1);
  // Without a second argument setParent keeps the world pose, so x stays 11. The object becomes a
  // root of the scene, which then has two.
  a.transform().setParent(nullptr);
  Vec3 q = a.transform().position();
  EXPECT_NEAR(q.x, 11, 1e-5);
  EXPECT_EQ(root.transform().childCount(), 2);
  EXPECT_EQ(scene.rootCount(), 2);
  // Bit-exact local positions.
  b.transform().setLocalPosition({0, 0.57f, 0});
  EXPECT_EQ(b.transform().localPosition().y, 0.57f);
}

TEST_F(WorldTest, ADeactivatedParentHidesItsChildrenAndChildrenKeepTheirOwnSwitch) {
  GameObject& root = world.createObjectIn(scene, "Root");
  GameObject& on = world.createObject("On", &root.transform());
  GameObject& off = world.createObject("Off", &root.transform());
  testing_support::addProbe(on, "on");
  testing_support::addProbe(off, "off");
  // This child is off by its own switch before the parent is touched, so neither change of the
  // parent may send it a hook.
  off.setActive(false);
  world.step(kDt);
  hookLog().clear();
  root.setActive(false);
  // The parent's switch changes what activeInHierarchy reports and leaves activeSelf alone; that
  // kept value is what brings the child back later.
  EXPECT_FALSE(on.activeInHierarchy());
  EXPECT_TRUE(on.activeSelf());
  root.setActive(true);
  EXPECT_FALSE(off.activeInHierarchy());
  EXPECT_EQ(hookLog(), (std::vector<std::string>{"on.onDisable", "on.onEnable"}));
}

namespace {
struct Thrower : ComponentT<Thrower> {
  static constexpr std::string_view kTypeName = "Thrower";
  void update() override { throw std::runtime_error("bad update"); }
};
}  // namespace

TEST_F(WorldTest, AFailingHookIsLoggedAndOthersStillRun) {
  GameObject& o = world.createObjectIn(scene, "O");
  o.addComponent<Thrower>();
  testing_support::addProbe(o, "p");
  std::vector<std::string> errors;
  // The sink refers to the local errors vector, so it must be removed before the test returns.
  int sink = Log::addSink([&](Log::Level l, std::string_view m) {
    if (l == Log::Level::Error) errors.emplace_back(m);
  });
  world.step(kDt);
  Log::removeSink(sink);
  // One throw gives one logged error, and the exception does not leave step.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("bad update"), std::string::npos);
  // The probe was added after the thrower on the same object, so its update shows that the pass
  // went on past the failure.
  EXPECT_EQ(hookLog().back(), "p.update");
}

// World poses are kept between reads: every change above a transform must reach it, and its
// stamp changes exactly when its pose may have.
TEST_F(WorldTest, KeptWorldPosesFollowEveryChangeAboveThem) {
  GameObject& top = world.createObjectIn(scene, "Top");
  GameObject& mid = world.createObject("Mid", &top.transform());
  GameObject& leaf = world.createObject("Leaf", &mid.transform());
  GameObject& other = world.createObjectIn(scene, "Other");
  mid.transform().setLocalPosition({0, 1, 0});
  leaf.transform().setLocalPosition({0, 0, 2});
  Transform& t = leaf.transform();
  auto near = [](Vec3 a, Vec3 b) { return (a - b).magnitude() < 1e-4f; };
  EXPECT_TRUE(near(t.position(), {0, 1, 2}));
  std::uint64_t stamp = t.poseStamp();
  EXPECT_EQ(t.poseStamp(), stamp);  // nothing moved
  other.transform().setPosition({5, 5, 5});
  EXPECT_EQ(t.poseStamp(), stamp);  // a stranger moved

  // The steps build on each other, so their order matters. Leaf's offset of 2 along z becomes 2
  // along x when top turns, giving 10 + 2 = 12; mid's z scale of 2 doubles it to 14; and mid's
  // turn of -90 cancels top's, giving z = 4. Under other at (5, 5, 5) the remaining turn points
  // the 4 along -x: (5 - 4, 5 + 1, 5) = (1, 6, 5).
  const struct {
    const char* what;
    std::function<void()> change;
    Vec3 expected;
  } steps[] = {
      {"top moves",
       [&] {
         top.transform().setPosition({10, 0, 0});
       },
       {10, 1, 2}},
      {"top turns",
       [&] {
         top.transform().setEulerAngles({0, 90, 0});
       },
       {12, 1, 0}},
      {"mid scales",
       [&] {
         mid.transform().setLocalScale({1, 1, 2});
       },
       {14, 1, 0}},
      {"mid turns back",
       [&] {
         mid.transform().setLocalRotation(Quat::euler({0, -90, 0}));
       },
       {10, 1, 4}},
      {"mid goes under other", [&] { mid.transform().setParent(&other.transform(), false); }, {1, 6, 5}},
      {"other moves",
       [&] {
         other.transform().translate({0, -5, 0});
       },
       {1, 1, 5}},
      {"leaf goes to the root keeping its pose", [&] { leaf.transform().setParent(nullptr); }, {1, 1, 5}},
      {"other moves again",
       [&] {
         other.transform().translate({1, 0, 0});
       },
       {1, 1, 5}},
  };
  for (auto& s : steps) {
    // Without this read no pose would be kept from before the change, and a change that failed to
    // reach the leaf could go unnoticed.
    t.position();  // keep the pose before the change
    s.change();
    EXPECT_TRUE(near(t.position(), s.expected))
        << s.what << ": " << t.position().x << " " << t.position().y << " " << t.position().z;
  }
  // A copy starts from its own pose, not from its original's.
  GameObject& copy = world.instantiate(mid, &top.transform());
  // Mid now stands under other at (6, 1, 5), while its copy under top must be at (10, 1, 0): the
  // same local position read against the new parent.
  EXPECT_TRUE(
      near(copy.transform().position(), top.transform().transformPoint(mid.transform().localPosition())));
}

namespace {
struct StaysOnly : ComponentT<StaysOnly> {
  static constexpr std::string_view kTypeName = "StaysOnly";
  void onTriggerStay(Collider&) override {}
};
// Derives straight from Component without ComponentT, to stand as the middle class whose hooks the
// derived type must still report.
struct EntersBase : Component {
  void onTriggerEnter(Collider&) override {}
  void update() override { ++updates; }
  int updates = 0;
};
// Declares only the exit hook itself; enter and update come from the base, so a mask built from
// its own members alone would miss them.
struct EntersDerived : ComponentT<EntersDerived, EntersBase> {
  static constexpr std::string_view kTypeName = "EntersDerived";
  void onTriggerExit(Collider&) override {}
};
struct Deaf : ComponentT<Deaf> {
  static constexpr std::string_view kTypeName = "Deaf";
};
struct StepsOnly : ComponentT<StepsOnly> {
  static constexpr std::string_view kTypeName = "StepsOnly";
  void fixedUpdate() override { ++steps; }
  int steps = 0;
};
}  // namespace

// Physics calls only the trigger hooks a type has, so each type must name them right, including
// the ones it inherits from a base between it and Component.
TEST(ComponentHooks, TypesNameTheTriggerHooksTheyHave) {
  // The masks are asked of temporaries that belong to no object or world, so they depend on the
  // type alone.
  EXPECT_EQ(StaysOnly().triggerHooks(), Component::kTriggerStay);
  EXPECT_EQ(EntersDerived().triggerHooks(), Component::kTriggerEnter | Component::kTriggerExit);
  EXPECT_EQ(Deaf().triggerHooks(), 0u);
}

// The world calls update and fixedUpdate only on types that have them; one inherited from a base
// between the type and Component counts.
TEST(ComponentHooks, TypesNameTheFrameHooksTheyHaveAndTheWorldCallsThose) {
  EXPECT_EQ(EntersDerived().frameHooks(), Component::kUpdate);
  EXPECT_EQ(StepsOnly().frameHooks(), Component::kFixedUpdate);
  EXPECT_EQ(Deaf().frameHooks(), 0u);
  World world;
  Scene& scene = world.createScene("Test");
  GameObject& o = world.createObjectIn(scene, "O");
  auto& derived = o.addComponent<EntersDerived>();
  auto& steps = o.addComponent<StepsOnly>();
  o.addComponent<Deaf>();
  world.step(0.1f);  // 0.1 s: five physics steps
  // The frame hook runs once per step whatever its length, while fixedUpdate divides the 0.1 s
  // into five steps of 0.02 s.
  EXPECT_EQ(derived.updates, 1);
  EXPECT_EQ(steps.steps, 5);
}
