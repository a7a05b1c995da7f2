/*
 * Checks how World::instantiate copies an object tree. The fixture builds a template whose Gun
 * refers to its own tree, to itself and to an object outside the tree, and the tests follow those
 * references into the copy. They also cover the timing of hooks, the pose under a parent and the
 * scene a copy lands in.
 */
#include <gtest/gtest.h>

#include "platform/scene/world.h"
#include "probe.h"

using namespace plat;
using plat::testing_support::hookLog;

namespace {
constexpr float kDt = 1.f / 60;

struct Gun : ComponentT<Gun> {
  static constexpr std::string_view kTypeName = "Gun";
  Ref<GameObject> scopePoint;   // inside the copied tree
  Ref<GameObject> worldTarget;  // outside it
  Ref<Gun> self;
  std::vector<Ref<GameObject>> points;
  int rounds = 5;
  bool startedConfigured = false;
  // Records whether the creator had already set rounds to 9 when start ran; with the default of 5
  // the flag stays false.
  void start() override { startedConfigured = rounds == 9; }
  void visitFields(FieldVisitor& v) override {
    v("scopePoint", scopePoint)("worldTarget", worldTarget)("self", self)("points", points)("rounds", rounds);
  }
};

struct InstantiateTest : testing::Test {
  // The order of these members matters: each initializer uses ones above it, so world comes first
  // and the template must exist before its child and its Gun.
  World world;
  Scene& scene = world.createScene("Test");
  GameObject& tmpl = world.createTemplate("Rifle");
  GameObject& scope = world.createObject("ScopePoint", &tmpl.transform());
  GameObject& target = world.createObjectIn(scene, "Target");
  Gun& gun = tmpl.addComponent<Gun>();
  void SetUp() override {
    gun.scopePoint = Ref<GameObject>(scope);
    gun.worldTarget = Ref<GameObject>(target);
    gun.self = Ref<Gun>(gun);
    gun.points = {Ref<GameObject>(scope), Ref<GameObject>(target)};
    tmpl.transform().setLocalPosition({1, 2, 3});
    // The log is shared by the whole process, so entries from an earlier test are dropped here.
    hookLog().clear();
  }
};
}  // namespace

TEST_F(InstantiateTest, CopiesRemapInternalReferencesAndKeepExternalOnes) {
  GameObject& parent = world.createObjectIn(scene, "Hands");
  GameObject& copy = world.instantiate(tmpl, &parent.transform());
  EXPECT_EQ(copy.name(), "Rifle(Clone)");
  EXPECT_EQ(copy.transform().child(0).object().name(), "ScopePoint");  // only the root is renamed
  Gun* g = copy.getComponent<Gun>();
  ASSERT_NE(g, nullptr);
  EXPECT_NE(g, &gun);
  EXPECT_EQ(g->scopePoint.get(), &copy.transform().child(0).object());
  EXPECT_EQ(g->worldTarget.get(), &target);
  EXPECT_EQ(g->self.get(), g);
  EXPECT_EQ(g->points[0].get(), &copy.transform().child(0).object());
  EXPECT_EQ(g->points[1].get(), &target);
  // The local position set on the template carries over as it is, since the copy's parent was
  // never moved.
  EXPECT_EQ(copy.transform().localPosition(), (Vec3{1, 2, 3}));
  // The template is untouched and stays out of the scene.
  EXPECT_EQ(gun.scopePoint.get(), &scope);
  EXPECT_TRUE(tmpl.isTemplate());
  EXPECT_EQ(world.findByName("Rifle"), nullptr);
}

TEST_F(InstantiateTest, TheCreatorConfiguresTheCopyBeforeItsStart) {
  GameObject& copy = world.instantiate(tmpl);
  Gun* g = copy.getComponent<Gun>();
  g->rounds = 9;
  // Awake has already run inside instantiate, but start waits for the next step, which leaves the
  // creator time to set fields.
  EXPECT_FALSE(g->startedConfigured);
  world.step(kDt);
  EXPECT_TRUE(g->startedConfigured);
}

TEST_F(InstantiateTest, AwakeRunsAtOnceAndOnlyForActiveParts) {
  GameObject& t = world.createTemplate("Window");
  testing_support::addProbe(t, "w");
  GameObject& hiddenChild = world.createObject("Hidden", &t.transform());
  testing_support::addProbe(hiddenChild, "h");
  hiddenChild.setActive(false);
  EXPECT_TRUE(hookLog().empty());  // templates get no hooks
  GameObject& copy = world.instantiate(t);
  EXPECT_EQ(hookLog(), (std::vector<std::string>{"w.awake", "w.onEnable"}));
  // The inactive child got neither awake nor onEnable during the copy; activating it is what
  // brings its first hooks.
  copy.transform().child(0).object().setActive(true);
  EXPECT_EQ(hookLog().back(), "h.onEnable");
}

TEST_F(InstantiateTest, AtAWorldPoseAndUnderAParent) {
  GameObject& parent = world.createObjectIn(scene, "P");
  parent.transform().setPosition({0, 10, 0});
  GameObject& copy = world.instantiate(tmpl, Vec3{5, 0, 0}, Quat::euler(0, 90, 0), &parent.transform());
  EXPECT_NEAR(copy.transform().position().x, 5, 1e-5);
  EXPECT_NEAR(copy.transform().position().y, 0, 1e-5);
  // The pose passed in is a world pose: with the parent at y = 10, a world y of 0 gives a local y
  // of 0 - 10 = -10.
  EXPECT_NEAR(copy.transform().localPosition().y, -10, 1e-5);
  EXPECT_NEAR(copy.transform().eulerAngles().y, 90, 1e-3);
}

TEST_F(InstantiateTest, IntoANamedSceneWhicheverIsActive) {
  Scene& map = world.createScene("Map");
  world.setActiveScene(scene);
  GameObject& copy = world.instantiateIn(map, tmpl);
  EXPECT_EQ(copy.scene(), &map);
  EXPECT_EQ(world.activeScene(), &scene) << "the active scene stays as it was";
  EXPECT_EQ(world.instantiate(tmpl).scene(), &scene);
}
