/*
 * Covers the rifle view's drag handlers, the typed rifle reference, and the registry through which
 * content creates widgets. Drags are forwarded through a shared hook to an assembly screen, played
 * here by a small component that registers itself on awake. The reference tests copy a template
 * and check where the copy points. The registry tests need no world: they create widgets by name
 * and compare the field names they expose.
 */
#include <map>
#include <string>
#include <vector>

#include "game/ui/add_action_tu_buttons.h"
#include "game/ui/add_event_on_script.h"
#include "game/ui/register_game_ui.h"
#include "game/ui/shut_script.h"
#include "platform/scene/registry.h"
#include "widget_fixture.h"

using namespace plat;
using namespace widget_test;

namespace {

// Stands in for the rifle assembly screen: registers itself while it lives and counts calls.
struct BenchScreen : ComponentT<BenchScreen>, RifleViewHook {
  static constexpr std::string_view kTypeName = "BenchScreen";
  int starts = 0, rotates = 0;
  // The object is passed both as the hook to call and as the component that stands behind it,
  // since the hook itself is not a component.
  void awake() override { RifleViewHook::setCurrent(this, this); }
  void StarRotateGun() override { ++starts; }
  void RotateGun() override { ++rotates; }
};

// Stands in for the rifle component of the mission module (content type "gunScript").
struct RifleStandIn : ComponentT<RifleStandIn> {
  static constexpr std::string_view kTypeName = "gunScript";
};
struct OtherComponent : ComponentT<OtherComponent> {
  static constexpr std::string_view kTypeName = "Other";
};

struct RifleViewTest : WidgetFixture {
  // The current hook is static and outlives a test, so it is cleared before the world goes;
  // otherwise a later test could start with a screen from this one.
  void TearDown() override {
    RifleViewHook::setCurrent(nullptr);
    WidgetFixture::TearDown();
  }
};

TEST_F(RifleViewTest, ADragOverTheRifleViewTurnsTheRifleOfTheOpenScreen) {
  GameObject& screenObject = world.createObjectIn(scene, "BenchPurchedItems");
  BenchScreen& bench = screenObject.addComponent<BenchScreen>();
  GameObject& view = box("GunView", {960, 540}, {800, 600});
  view.addComponent<addEventOnScript>();
  // Four moves of 50 units, all inside the view. The first already passes the drag threshold, so
  // it both starts the drag and rotates, giving one start and four rotations.
  drag({800, 500}, {1000, 500}, 4);
  EXPECT_EQ(bench.starts, 1);
  EXPECT_EQ(bench.rotates, 4) << "every move once the drag has begun (the first passes the threshold)";
  tap({960, 540});  // a tap is not a drag
  EXPECT_EQ(bench.starts, 1);
}

TEST_F(RifleViewTest, TheRememberedScreenIsReplacedOnlyOnceItHasClosed) {
  GameObject& view = box("GunView", {960, 540}, {800, 600});
  auto& handlers = view.addComponent<addEventOnScript>();
  handlers.Darg();  // no screen yet: nothing happens
  GameObject& first = world.createObjectIn(scene, "Bench1");
  BenchScreen& a = first.addComponent<BenchScreen>();
  // This first successful use makes the handlers remember screen a. They stay with it although b
  // becomes current right afterwards, so a drag is not handed over halfway.
  handlers.StartDarg();
  GameObject& second = world.createObjectIn(scene, "Bench2");
  BenchScreen& b = second.addComponent<BenchScreen>();  // the newest screen is current now
  handlers.Darg();
  EXPECT_EQ(a.starts, 1);
  EXPECT_EQ(a.rotates, 1) << "remembered on first use";
  EXPECT_EQ(b.rotates, 0);
  // Once a is destroyed the remembered screen is gone, and the next call picks up the current one,
  // b.
  world.destroy(first);
  // invoke() calls a handler by its name, as a content binding does, and returns false for a name
  // it does not know, such as "Rotate".
  EXPECT_TRUE(handlers.invoke("Darg", ""));
  EXPECT_EQ(b.rotates, 1);
  EXPECT_TRUE(handlers.invoke("StartDarg", ""));
  EXPECT_EQ(b.starts, 1);
  EXPECT_FALSE(handlers.invoke("Rotate", ""));
}

TEST_F(RifleViewTest, TheRifleReferenceAcceptsOnlyTheRifleTypeAndFollowsACopy) {
  GameObject& tpl = world.createTemplate("ShotView");
  tpl.addComponent<RectTransform>();
  auto& shut = tpl.addComponent<ShutScript>();
  // The rifle has to sit below the template: only references to objects inside the copied tree are
  // redirected to their copies.
  GameObject& gun = world.createObject("Gun", &tpl.transform());
  RifleStandIn& rifle = gun.addComponent<RifleStandIn>();
  OtherComponent& other = gun.addComponent<OtherComponent>();
  // set() reports a component of the wrong type by returning false.
  EXPECT_FALSE(shut.clGun.set(&other));
  EXPECT_TRUE(shut.clGun.set(&rifle));
  shut.gun = Ref<GameObject>(gun);
  EXPECT_EQ(shut.clGun.as<RifleStandIn>(), &rifle);

  GameObject& copy = world.instantiate(tpl, &canvasObject->transform());
  auto& copied = *copy.getComponent<ShutScript>();
  GameObject& copiedGun = copy.transform().find("Gun")->object();
  EXPECT_EQ(copied.gun.get(), &copiedGun);
  EXPECT_EQ(copied.clGun.get(), copiedGun.getComponent<RifleStandIn>())
      << "references into the copy are remapped";
}

TEST(GameUiRegistry, EveryWidgetIsCreatedByItsContentName) {
  ComponentRegistry registry;
  registerGameUiComponents(registry);
  const char* names[] = {"CancelScript",       "CheckBox",          "CustomCheckBox",   "ButtonSystem",
                         "ButtonDisableColor", "mySlider",          "myScrollRect",     "MyDropDown",
                         "DubleText",          "EnabledImages",     "addEventOnScript", "ImageInfo",
                         "ShutScript",         "AddActionTuButtons"};
  for (const char* name : names) {
    auto c = registry.create(name);
    ASSERT_NE(c, nullptr) << name;
    EXPECT_EQ(c->typeName(), name);
  }
  // The loop finds listed names that are not registered; comparing the counts finds registered
  // widgets that are not listed. A new widget must therefore be added to the list above.
  EXPECT_EQ(registry.names().size(), std::size(names));
}

// The field names content files use, in order.
struct NameCollector : FieldVisitor {
  std::vector<std::string> names;
  // Only the name is kept, in visiting order; the field's value is ignored.
  void visit(std::string_view name, FieldRef) override { names.emplace_back(name); }
};

TEST(GameUiRegistry, ContentSeesTheWidgetsFieldsByTheirNames) {
  ComponentRegistry registry;
  registerGameUiComponents(registry);
  // The lists are compared in order, so renaming, adding, removing or reordering a visited field
  // fails here.
  const std::map<std::string, std::vector<std::string>> expected = {
      {"CancelScript", {"title", "Ok", "No", "NoText", "YesText"}},
      {"CheckBox",
       {"backgroundCheckBox", "arrow", "faild", "active", "startColor", "checkedColor", "checkedColorRead"}},
      {"CustomCheckBox",
       {"missionTextPO", "missionText", "checkBoxIc", "checkboxStatus", "checkBoxStatRedGreen"}},
      {"ButtonSystem", {"buttons", "normalColor", "selectedColor", "selectedBut"}},
      {"ButtonDisableColor",
       {"normalColor", "disableColor", "TextDisableColor", "TextNormalColor", "image", "button",
        "enableStatus", "buttonText"}},
      {"mySlider", {"sliderImg", "sliderSt", "startPos", "onChangeEvent"}},
      {"DubleText",
       {"firstText", "secundText", "crossedLine", "text", "awrageLetterSize", "awrageLetterSizeX"}},
      {"EnabledImages", {"disabledColor", "noramlColor", "image"}},
      {"ShutScript", {"shout", "gun", "scope", "clGun"}},
      {"AddActionTuButtons", {"buttons"}},
  };
  for (const auto& [type, fields] : expected) {
    auto c = registry.create(type);
    NameCollector names;
    c->visitFields(names);
    EXPECT_EQ(names.names, fields) << type;
  }
}

TEST(GameUiRegistry, ButtonActionsListTheRegisteredCameraOperations) {
  // The operation list is static and shared by the entries, so the test empties it again at the
  // end to keep it out of other tests.
  buttonsActions::setPlayerCameraOperations({"Fire", "Reload", "ZoomIn"});
  AddActionTuButtons aid;
  aid.buttons.resize(2);
  EXPECT_EQ(aid.buttons[1].methods, (std::vector<std::string>{"Fire", "Reload", "ZoomIn"}));
  EXPECT_EQ(aid.buttons[0].somClass.typeName(), "ControlCamera");
  buttonsActions::setPlayerCameraOperations({});
}

}  // namespace
