// Fixture scenes written in code go through the same loader as content files.

#include <gtest/gtest.h>

#include "platform/content/content.h"
#include "platform/content/scene_builder.h"
#include "test_components.h"

using namespace plat;
using namespace content_test;

namespace {
// Registered by the builder on first use, not by registerTestTypes.
struct Door : ComponentT<Door> {
  // Content knows the type by this string, which need not match the name of the struct.
  static constexpr std::string_view kTypeName = "BuilderDoor";
  bool open = false;
  Ref<GameObject> frame;
  void visitFields(FieldVisitor& v) override { v("open", open)("frame", frame); }
};

// Each test starts with a new World, the shared test types registered and an empty probe log.
struct SceneBuilderTest : testing::Test {
  World world;
  void SetUp() override {
    registerTestTypes();
    // The log is a static that outlives a single test, so lines left by an earlier one would break
    // the exact comparisons below.
    probeLog().clear();
  }
};
}  // namespace

TEST_F(SceneBuilderTest, BuildsObjectsComponentsAndForwardReferences) {
  SceneBuilder b("Test");
  // The chained calls all describe Hub. Its target names the id "door", which is only given to an
  // object further down, so references can't be resolved until build() has the whole scene.
  b.object("Hub")
      .id("hub")
      .tag("MainClass")
      .position({1, 0, 0})
      .component<Probe>({{"target", SceneBuilder::ref("#door")}});
  // The reference is kept so that both children are added to the same Room.
  auto& room = b.object("Room");
  room.child("Door").id("door").component<Door>({{"open", true}, {"frame", SceneBuilder::ref("Room/Frame")}});
  room.child("Frame").active(false);
  Scene& scene = b.build(world);

  // Only Hub and Room are roots; Door and Frame hang under Room.
  ASSERT_EQ(scene.rootCount(), 2);
  GameObject& hub = *scene.rootObjects()[0];
  EXPECT_EQ(hub.tag(), "MainClass");
  EXPECT_EQ(hub.transform().localPosition(), (Vec3{1, 0, 0}));
  GameObject& door = *world.findByPath("Room/Door");
  EXPECT_TRUE(door.getComponent<Door>()->open);
  // Frame is inactive, yet a reference to it still resolves.
  EXPECT_EQ(door.getComponent<Door>()->frame.get(), &door.transform().parent()->find("Frame")->object());
  // Built first, then activated: awake already sees the reference to a later object.
  EXPECT_EQ(probeLog(), (std::vector<std::string>{"awake Hub target=Door", "onEnable Hub"}));
}

TEST_F(SceneBuilderTest, TemplatesAndInstancesWithOverrides) {
  SceneBuilder t("Window");
  auto& w = t.object("Window");
  // The path starts at the template's own root, and an instance must get its own Title in place of
  // this one.
  w.component<Mover>({{"target", SceneBuilder::ref("Window/Title")}});
  w.child("Title").component<Label>({{"text", "Hello"}, {"type", 1}});
  GameObject& tmpl = t.buildTemplate(world);
  EXPECT_TRUE(tmpl.isTemplate());
  EXPECT_EQ(world.findTemplate("Window"), &tmpl);

  SceneBuilder b("Test");
  b.instance("Window", "EndWindow")
      .id("end")
      .override("Title", {{"components", {{"Label", {{"text", "Done"}}}}}});
  // Two forms of reference: "#end/Title" starts at the object with that id and walks down to a
  // child, while a type name with "#end" picks that object's component.
  b.object("Hub").component<Mover>(
      {{"target", SceneBuilder::ref("#end/Title")}, {"buddy", SceneBuilder::ref("Mover", "#end")}});
  b.build(world);

  GameObject& end = *world.findByPath("EndWindow");
  GameObject& title = *world.findByPath("EndWindow/Title");
  EXPECT_EQ(title.getComponent<Label>()->text, "Done");
  // An override changes just the fields it names: text becomes "Done", but type keeps the 1 set in
  // the template.
  EXPECT_EQ(title.getComponent<Label>()->type, 1);
  EXPECT_EQ(end.getComponent<Mover>()->target.get(), &title);  // remapped into the copy
  Mover& hub = *world.findByPath("Hub")->getComponent<Mover>();
  EXPECT_EQ(hub.target.get(), &title);
  EXPECT_EQ(hub.buddy.get(), end.getComponent<Mover>());
  // The override was written to the copy, so the template keeps its text for later instances.
  EXPECT_EQ(tmpl.transform().find("Title")->object().getComponent<Label>()->text, "Hello");
}

TEST_F(SceneBuilderTest, RegisteredScenesLoadThroughTheWorld) {
  SceneBuilder b("Level");
  b.object("Target").component<Probe>();
  // Registering only makes the scene known by name; its objects are made when the world loads it.
  b.registerWith(world);
  auto op = world.loadSceneAdditive("Level");
  ASSERT_NE(op, nullptr);
  // The load progresses as the world steps. The limit of ten steps makes a load that never
  // finishes fail the checks below instead of hanging the test.
  for (int i = 0; i < 10 && !op->isDone(); ++i) world.step(1.f / 60);
  ASSERT_NE(world.findScene("Level"), nullptr);
  EXPECT_NE(world.findByPath("Target"), nullptr);
  EXPECT_EQ(probeLog(), (std::vector<std::string>{"awake Target target=none", "onEnable Target"}));
}

TEST_F(SceneBuilderTest, MistakesAreContentErrorsAndLeaveNothingBehind) {
  SceneBuilder b("Test");
  // Mover has a field "speed" but none called "sped", and an unknown key is an error rather than
  // being ignored.
  b.object("Hub").component<Mover>({{"sped", 2}});
  try {
    b.build(world);
    FAIL() << "no error";
  } catch (const ContentError& e) {
    EXPECT_EQ(e.path(), "Hub");
    // The field is reported as the component's type name, a dot and the key.
    EXPECT_EQ(e.field(), "Mover.sped");
  }
  // The failed build must not leave a half-made scene in the world.
  EXPECT_EQ(world.findScene("Test"), nullptr);
  EXPECT_TRUE(world.templates().empty());
}

TEST_F(SceneBuilderTest, InstancesOfLoadedContentTemplates) {
  Content& content = Content::load(world, std::string(SNIPER_CONTENT_FIXTURES) + "/good");
  SceneBuilder b("Test");
  b.instance("Window").component<Hand>({{"gunType", "extra"}});
  // An asset is named by an object whose key gives its kind: "texture" fills a plain pointer,
  // "tpl" a Ref to a template's root.
  b.object("Hub").component<Mover>({{"image", {{"texture", "Day1"}}}, {"model", {{"tpl", "Rifle"}}}});
  b.build(world);
  GameObject& window = *world.findByPath("Window");
  EXPECT_EQ(window.getComponent<Hand>()->gunType, "extra");
  // Mover's own default is 1, so 2.5 shows that the value came from the template in the fixture
  // folder.
  EXPECT_FLOAT_EQ(window.getComponent<Mover>()->speed, 2.5f);
  Mover& hub = *world.findByPath("Hub")->getComponent<Mover>();
  EXPECT_EQ(hub.image, content.findTexture("Day1"));
  EXPECT_EQ(hub.model.get(), content.findTemplateRoot("Rifle"));
}
