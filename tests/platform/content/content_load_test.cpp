// The fixture content folder loaded into a world: scene order, field values, references (forward,
// into template instances, to templates and resources), instance overrides and template copies.

#include <gtest/gtest.h>

#include "platform/content/content.h"
#include "platform/physics/layers.h"
#include "test_components.h"

using namespace plat;
using namespace content_test;

namespace {
constexpr float kDt = 1.f / 60;

struct ContentLoadTest : testing::Test {
  World world;
  // Points at the object load() returned by reference. The fixture does not own it and must not
  // delete it.
  Content* content = nullptr;

  void SetUp() override {
    registerTestTypes();
    // The log is shared by all tests, so lines from an earlier one must go. Clearing it before the
    // load also means that a hook run by loading itself would be seen, which
    // TemplatesStayOutOfScenesWithoutHooks depends on.
    probeLog().clear();
    content = &Content::load(world, std::string(SNIPER_CONTENT_FIXTURES) + "/good");
  }

  // Steps the world until the load is done, at most 10 times, so hooks have already run when a
  // test gets the scene. Tests that need untouched templates or an empty world do not call it.
  Scene& loadMountain() {
    auto op = world.loadSceneAdditive("Mountain");
    // EXPECT and not ASSERT, because ASSERT can only be used in functions returning void.
    EXPECT_NE(op, nullptr);
    for (int i = 0; i < 10 && !op->isDone(); ++i) world.step(kDt);
    EXPECT_TRUE(op->isDone());
    return *world.findScene("Mountain");
  }

  GameObject& at(std::string_view path) {
    GameObject* o = world.findByPath(path);
    // A missing path throws, which gtest reports as a failure with the path in it, where a null
    // reference would crash the whole run.
    if (!o) throw std::runtime_error("no object at " + std::string(path));
    return *o;
  }
};

std::vector<std::string> names(const std::vector<GameObject*>& objects) {
  std::vector<std::string> out;
  for (auto* o : objects) out.push_back(o->name());
  return out;
}

std::vector<std::string> childNames(GameObject& o) {
  std::vector<std::string> out;
  // Reads the children by index, so the result shows their order as well as their names.
  for (int i = 0; i < o.transform().childCount(); ++i) out.push_back(o.transform().child(i).object().name());
  return out;
}
}  // namespace

TEST_F(ContentLoadTest, SceneObjectsComeInDocumentOrder) {
  Scene& scene = loadMountain();
  EXPECT_EQ(names(scene.rootObjects()), (std::vector<std::string>{"Hub", "Canvas", "Target"}));
  EXPECT_EQ(childNames(at("Canvas")), (std::vector<std::string>{"StartScreen", "EndWindow"}));
  EXPECT_EQ(childNames(at("Canvas/StartScreen")), (std::vector<std::string>{"PlayButton", "InfoText"}));
  // The instance keeps the template's children and adds its own after them.
  EXPECT_EQ(childNames(at("Canvas/EndWindow")), (std::vector<std::string>{"Title", "Close", "Extra"}));
  EXPECT_EQ(content->sceneSettings("Mountain"), Json({{"fog", true}}));
}

TEST_F(ContentLoadTest, NodeAndFieldValuesAreSet) {
  loadMountain();
  GameObject& hub = at("Hub");
  EXPECT_EQ(hub.tag(), "MainClass");
  EXPECT_EQ(hub.layer(), 3);
  EXPECT_EQ(hub.transform().localPosition(), (Vec3{1, 2, 3}));
  EXPECT_NEAR(hub.transform().localEulerAngles().y, 90, 1e-3);
  EXPECT_EQ(hub.transform().localScale(), (Vec3{2, 2, 2}));

  Mover& m = *hub.getComponent<Mover>();
  EXPECT_FLOAT_EQ(m.speed, 0.5f);
  EXPECT_EQ(m.count, 7);
  EXPECT_TRUE(m.flag);
  EXPECT_EQ(m.label, "hub");
  EXPECT_DOUBLE_EQ(m.precise, 1.25);
  EXPECT_EQ(m.dir, (Vec3{0, 0, 1}));
  EXPECT_EQ(m.size, (Vec2{3, 4}));
  // Compared by the angle between the two, since q and -q are the same rotation and comparing
  // components could fail for equal turns.
  EXPECT_NEAR(Quat::angle(m.turn, Quat::euler(0, 180, 0)), 0, 1e-2);
  EXPECT_FLOAT_EQ(m.tint.r, 1);
  EXPECT_FLOAT_EQ(m.tint.g, 0);
  // The alpha comes from one byte, 128 of 255 or about 0.502, so it is not exactly one half.
  EXPECT_NEAR(m.tint.a, 128 / 255.f, 1e-6);
  EXPECT_EQ(m.area, (Rect{1, 2, 30, 40}));
  EXPECT_EQ(m.kind, Kind::Fast);
  EXPECT_EQ(m.numbers, (std::vector<int>{3, 1, 2}));
  EXPECT_EQ(m.settings.level, 4);
  EXPECT_EQ(m.settings.name, "deep");

  EXPECT_EQ(at("Canvas").layer(), Layers::UI) << "named in the file";

  GameObject& info = at("Canvas/StartScreen/InfoText");
  EXPECT_FALSE(info.activeSelf());
  EXPECT_EQ(info.getComponent<Label>()->text, "Info");
  EXPECT_EQ(info.getComponent<Label>()->type, 2);  // given in "fields": its name is taken by the entry
  EXPECT_FALSE(hub.getComponent<Probe>()->enabled());
}

TEST_F(ContentLoadTest, ReferencesResolveForwardAndIntoInstances) {
  loadMountain();
  GameObject& hub = at("Hub");
  Mover& m = *hub.getComponent<Mover>();
  EXPECT_EQ(m.target.get(), &at("Target"));  // written before Target in the file
  EXPECT_EQ(m.buddy.get(), at("Canvas/EndWindow").getComponent<Mover>());
  ASSERT_EQ(m.points.size(), 3u);
  EXPECT_EQ(m.points[0].get(), &at("Canvas/EndWindow/Title"));
  EXPECT_EQ(m.points[1].get(), &at("Canvas/StartScreen/PlayButton"));
  // An empty reference keeps its place in the list, so the size stays 3 and the other entries keep
  // their indices.
  EXPECT_EQ(m.points[2].get(), nullptr);
  EXPECT_EQ(m.model.get(), content->findTemplateRoot("Rifle"));
  EXPECT_EQ(m.hand.get(), content->findResource("Hands/A_Hands"));

  // Assets.
  ASSERT_NE(m.image, nullptr);
  EXPECT_EQ(m.image, content->findTexture("MissionImages/Day1"));
  // The lookup takes the folder path, but the texture's own name is only the last part of it.
  EXPECT_EQ(m.image->name(), "Day1");
  EXPECT_EQ(m.image->width(), 4);
  EXPECT_EQ(m.image->height(), 2);
  ASSERT_NE(m.picture, nullptr);
  // Compares addresses, so this also requires fromTexture() to give the same sprite each time it
  // is asked for one texture.
  EXPECT_EQ(m.picture, &Sprite::fromTexture(*content->findTexture("Night2")));
  ASSERT_NE(m.clip, nullptr);
  EXPECT_EQ(m.clip->name(), "Shot");
  EXPECT_EQ(m.clip->byteSize(), 100u);
  EXPECT_FLOAT_EQ(m.clip->length(), 0.5f);  // 56 one-byte frames at 112 a second
  EXPECT_EQ(m.material, content->findMaterial("Glass"));
  ASSERT_NE(m.item, nullptr);
  EXPECT_EQ(m.item->title, "Alpha");

  // The button's binding is data naming the target, the component and the method.
  auto& bindings = at("Canvas/StartScreen/PlayButton").getComponent<Clicker>()->onClick;
  ASSERT_EQ(bindings.size(), 1u);
  EXPECT_EQ(bindings[0].object.get(), &hub);
  EXPECT_EQ(bindings[0].component, "Mover");
  EXPECT_EQ(bindings[0].method, "Play");
  // Invoking looks up the Mover on Hub by its name and calls Play on it. The "now" found in played
  // afterwards shows that the call reached this very component.
  EXPECT_TRUE(bindings[0].invoke());
  EXPECT_EQ(m.played, "now");
}

TEST_F(ContentLoadTest, InstanceOverridesChangeTheCopyOnly) {
  loadMountain();
  GameObject& window = at("Canvas/EndWindow");
  EXPECT_EQ(window.tag(), "EndPopup");
  EXPECT_EQ(window.transform().localPosition(), (Vec3{5, 0, 0}));
  EXPECT_FLOAT_EQ(window.getComponent<Mover>()->speed, 9);
  GameObject& title = at("Canvas/EndWindow/Title");
  EXPECT_FALSE(title.activeSelf());
  EXPECT_EQ(title.getComponent<Label>()->text, "Well done");
  // The copy's own references point into the copy.
  Mover& wm = *window.getComponent<Mover>();
  EXPECT_EQ(wm.target.get(), &title);
  EXPECT_EQ(wm.buddy.get(), at("Canvas/EndWindow/Close").getComponent<Mover>());

  // The template is read after the copy was changed and must still have its own values: speed 2.5
  // against 9 in the copy, tag "Popup" against "EndPopup", text "Hello" against "Well done".
  GameObject& tmpl = *content->findTemplateRoot("Window");
  EXPECT_EQ(tmpl.tag(), "Popup");
  EXPECT_FLOAT_EQ(tmpl.getComponent<Mover>()->speed, 2.5f);
  EXPECT_EQ(tmpl.transform().find("Title")->object().getComponent<Label>()->text, "Hello");
  EXPECT_TRUE(tmpl.transform().find("Title")->object().activeSelf());
}

TEST_F(ContentLoadTest, HooksRunAfterEveryFieldIsSet) {
  loadMountain();
  // Activation runs awake in scene order; each probe already holds its (forward) reference. The
  // disabled probe wakes but is not enabled.
  EXPECT_EQ(probeLog(), (std::vector<std::string>{"awake Hub target=Target", "awake Target target=Hub",
                                                  "onEnable Target"}));
}

TEST_F(ContentLoadTest, TemplatesStayOutOfScenesWithoutHooks) {
  // No scene is loaded in this test, so the templates come from load() alone, and the empty probe
  // log at the end shows that building them ran no hooks.
  GameObject* window = content->findTemplateRoot("Window");
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->isTemplate());
  EXPECT_FALSE(window->isLive());
  EXPECT_EQ(world.findTemplate("Window"), window);
  EXPECT_EQ(content->templateNames(), (std::vector<std::string>{"Rifle", "Window"}));
  EXPECT_TRUE(probeLog().empty());
}

TEST_F(ContentLoadTest, InstantiatingALoadedTemplateRemapsInternalReferences) {
  // Loading content creates no scene, so one is made here for the copies to go into.
  world.createScene("Test");
  GameObject& tmpl = *content->findTemplateRoot("Window");
  GameObject& copy = world.instantiate(tmpl);
  EXPECT_EQ(copy.name(), "Window(Clone)");
  Mover& m = *copy.getComponent<Mover>();
  GameObject& title = copy.transform().find("Title")->object();
  EXPECT_EQ(m.target.get(), &title);
  EXPECT_EQ(m.buddy.get(), copy.transform().find("Close")->object().getComponent<Mover>());
  EXPECT_EQ(m.points[0].get(), &title);
  EXPECT_EQ(m.points[1].get(), content->findTemplateRoot("Rifle"));  // outside the copy: kept

  // A reference to the copied root itself, from an instance nested inside it, follows the copy.
  GameObject& rifle = world.instantiate(*content->findTemplateRoot("Rifle"));
  GameObject& nested = rifle.transform().find("Scope/ScopeWindow")->object();
  EXPECT_EQ(nested.getComponent<Mover>()->points[1].get(), &rifle);
  // The nested window was remapped, but assets are shared: the copy points at the same texture
  // object, found here by its bare name without a folder.
  EXPECT_EQ(rifle.getComponent<Mover>()->image, content->findTexture("Day1"));
}

TEST_F(ContentLoadTest, ConfigAndStubsAreKeptAsJson) {
  EXPECT_EQ(content->config().at("serverAddress"), "http://127.0.0.1:8080/");
  ASSERT_NE(content->animatorSource("Door"), nullptr);
  EXPECT_EQ(content->animatorSource("Door")->at("states").size(), 2u);
  EXPECT_EQ(content->animatorNames(), (std::vector<std::string>{"Door"}));
  ASSERT_NE(content->materialSource("Glass"), nullptr);
  EXPECT_EQ(content->findMaterial("Glass")->name(), "Glass");
  // Window exists, but as a template. Each kind of content has its own names, and a name unknown
  // to that kind gives null.
  EXPECT_EQ(content->animatorSource("Window"), nullptr);
}

TEST_F(ContentLoadTest, EverySceneFileCanBeBuiltAside) {
  // Builds each scene only to find errors. The checks after it make sure that no scene stays in
  // the world and that no awake or enable hook ran.
  content->checkScenes();
  EXPECT_EQ(world.sceneCount(), 0);
  EXPECT_TRUE(probeLog().empty());
  // One step before counting, so that anything put off until the next frame has been dealt with.
  world.step(kDt);
  // Nothing but the content's own templates is left over.
  EXPECT_EQ(world.templates().size(), 5u);
}
