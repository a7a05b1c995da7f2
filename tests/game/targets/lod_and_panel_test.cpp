// Level-of-detail switching on a person and the target status panel.

#include <gtest/gtest.h>

#include "game/targets/info_of_target.h"
#include "game/targets/lod_model.h"
#include "game/targets/my_lod_group.h"
#include "game/targets/register_map_objects.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/renderer.h"
#include "tests/game/targets/map_fixture.h"

namespace {

// A person whose two models share the body's renderer, the close one adding a detail; the body
// part carries the collider and the rigid body both models ride on.
struct LodMap : mapTest::Map {
  // Members are initialised in the order they are declared, and several take their parent or owner
  // from a line above: person comes before chest, and chest before the renderer and collider added
  // to it. Reordering them would read a reference that is not bound yet.
  plat::GameObject& person = object("Person", {0, 0, 0});
  plat::GameObject& chest = object("Chest", {0, 1.3f, 0}, &person.transform());
  plat::GameObject& tie = object("Tie", {0, 1.3f, 0.13f}, &chest.transform());
  plat::GameObject& zoomin = object("ModelNear", {0, 0, 0}, &person.transform());
  plat::GameObject& normal = object("ModelFar", {0, 0, 0}, &person.transform());
  plat::GameObject& canvas = object("Canvas", {0, 2, 0}, &person.transform());
  plat::MeshRenderer& body = chest.addComponent<plat::MeshRenderer>();
  plat::MeshRenderer& detail = tie.addComponent<plat::MeshRenderer>();
  plat::BoxCollider& collider = chest.addComponent<plat::BoxCollider>();
  myLodGroup& lod = person.addComponent<myLodGroup>();
  LodMap() {
    chest.setTag("Body");
    collider.setSize({0.4f, 0.45f, 0.25f});
    // Kinematic, so the chest holds its height of 1.3 while the tests step physics; the falling
    // test turns this off itself.
    chest.addComponent<plat::Rigidbody>().setKinematic(true);
    // The body renderer is in both lists and the detail in the near one alone. A switch that
    // turned off the old model's list after turning on the new one's would therefore lose the
    // body.
    zoomin.addComponent<LodModel>().renderers = {&body, &detail};
    normal.addComponent<LodModel>().renderers = {&body};
    lod.zoominObject = &zoomin;
    lod.normalObject = &normal;
    lod.worldCanvas = &canvas;
  }
  // Joins a word for each thing that is drawn, so one string comparison checks both renderers and
  // the canvas. The words carry their own trailing space: body and canvas give "body canvas", and
  // nothing drawn gives an empty string.
  std::string shown() {
    return std::string(body.enabled() ? "body " : "") + (detail.enabled() ? "tie " : "") +
           (canvas.activeSelf() ? "canvas" : "");
  }
  // What a shot or a sight check along the chest's height meets.
  std::string struck() {
    // The ray runs along +z at the chest's centre height. The box is 0.25 deep around z = 0, so
    // its near face is at -0.125 and is met after 9.875 units, well within the 100 allowed. The
    // tie has no collider and cannot be the answer.
    auto hit = plat::Physics::raycast({0, 1.3f, -10}, {0, 0, 1}, 100);
    return hit ? hit->object().name() : "nothing";
  }
};

TEST(myLodGroup, SwitchesTheModelsRenderersAndTheCanvasByView) {
  // The rows also pin what 2 does: it leaves the renderers as they were and has the canvas on.
  // After the close model it still gives "body tie canvas", but after a 0 it gives just "canvas".
  struct Case {
    const char* call;
    int i;
    const char* shown;
  };
  // Each row follows the previous one on the same person (lastID gates repeats).
  const Case cases[] = {
      {"lod", 1, "body canvas"},
      {"lod", 1, "body canvas"},
      {"lod", 0, ""},
      {"zoom", 1, "body tie canvas"},
      {"zoom", 1, "body tie canvas"},
      {"lod", 2, "body tie canvas"},
      {"lod", 1, "body canvas"},  // from the close model to the far one, the body stays drawn
      {"zoom", 2, "body canvas"},
      {"zoom", 1, "body tie canvas"},  // and back
      {"zoom", 0, ""},
      {"lod", 2, "canvas"},
      {"zoom", 0, ""},
      {"lod", 1, "body canvas"},
  };
  LodMap m;
  // Called by hand so that the starting view can be checked before the world has taken a step.
  m.lod.onStart();
  EXPECT_EQ(m.shown(), "body canvas");
  int row = 0;
  for (const Case& c : cases) {
    if (std::string(c.call) == "lod")
      m.lod.ShowTargetLod(c.i);
    else
      m.lod.zoomInShowTarget(c.i);
    EXPECT_EQ(m.shown(), c.shown) << "row " << row;
    // Whatever shows, the body part stays in the world: active, its collider on, and hit.
    EXPECT_TRUE(m.chest.activeInHierarchy() && m.tie.activeInHierarchy()) << "row " << row;
    // Physics takes a step after the switch, so the ray tests the world as the switch left it.
    m.steps(1);
    EXPECT_EQ(m.struck(), "Chest") << "row " << row;
    ++row;
  }
}

TEST(myLodGroup, AFallenBodyStaysWhereItLiesWhileTheModelsSwitch) {
  LodMap m;
  // The box is 1 high and centred at -0.5, which puts the top of the ground at y = 0.
  m.object("Ground", {0, -0.5f, 0}).addComponent<plat::BoxCollider>().setSize({20, 1, 20});
  m.lod.onStart();
  // From here physics owns the chest's position, as it does for a body after death in the map
  // fixture.
  m.chest.getComponent<plat::Rigidbody>()->setKinematic(false);
  m.seconds(2);
  const plat::Vec3 lying = m.chest.transform().position();
  // The chest began at 1.3, and lying upright its centre would be near 0.225, half its height of
  // 0.45. Without this check the distance test below could pass on a body that had not fallen.
  ASSERT_LT(lying.y, 0.5f) << "it fell";
  // Hidden, near, then far, with a physics step after each, so a position or physics state reset
  // by any of the switches has a chance to show.
  m.lod.ShowTargetLod(0);
  m.steps(1);
  m.lod.zoomInShowTarget(1);
  m.steps(1);
  m.lod.ShowTargetLod(1);
  m.steps(1);
  EXPECT_LT(plat::Vec3::distance(m.chest.transform().position(), lying), 0.01f);
  EXPECT_FALSE(m.chest.getComponent<plat::Rigidbody>()->isKinematic());
}

TEST(myLodGroup, ARepeatedNumberChangesNothing) {
  LodMap m;
  m.lod.ShowTargetLod(1);
  // The canvas is what reveals a repeat: a second call that did its work again would turn it back
  // on.
  m.canvas.setActive(false);  // changed by someone else meanwhile
  m.lod.ShowTargetLod(1);
  EXPECT_FALSE(m.canvas.activeSelf());
  m.lod.SetVisibleCanvasOnTarget(false);  // shows the canvas, as the camera expects
  EXPECT_TRUE(m.canvas.activeSelf());
}

TEST(infoOfTarget, NamesTheStateOfTheStatusPicture) {
  // Two different pictures share the text "Suspicious". "Skull" has no text, and "alert" shows
  // that the match depends on case.
  const std::pair<const char*, const char*> cases[] = {
      {"Alert", "Alert"},  {"QuestionMarkpng 1", "Suspicious"},
      {"!", "Suspicious"}, {"CallBodiguards", "Calling bodyguards"},
      {"Skull", ""},       {"alert", ""}};
  mapTest::Map m;
  plat::GameObject& panel = m.object("TargetHighStatus", {0, 0, 0});
  auto& info = panel.addComponent<infoOfTarget>();
  info.infoImage = &m.object("Image", {0, 0, 0}, &panel.transform()).addComponent<plat::Image>();
  info.infoText = &m.object("Text", {0, 0, 0}, &panel.transform()).addComponent<plat::Text>();
  // Starts hidden, so the first call has to activate the panel for the checks to hold.
  panel.setActive(false);
  // One panel serves all rows in turn. "Skull" comes after "CallBodiguards", so its empty text
  // also proves that the earlier text is cleared and not left standing.
  for (auto [name, text] : cases) {
    plat::Texture picture(name);
    info.ShowTargetInfo(&picture);
    EXPECT_TRUE(info.visible);
    EXPECT_TRUE(panel.activeSelf());
    EXPECT_EQ(info.infoText->text(), text) << name;
    // An assertion and not an expectation, because the next lines dereference the sprite.
    ASSERT_NE(info.infoImage->sprite, nullptr);
    // Compares addresses: the sprite must refer to the very texture passed in, not to an equal
    // one.
    EXPECT_EQ(&info.infoImage->sprite->texture(), &picture);
    EXPECT_EQ(info.infoImage->sprite->name(), name);
  }
  info.ShowTargetInfo(nullptr);
  EXPECT_FALSE(info.visible);
  EXPECT_FALSE(panel.activeSelf());
  // Hiding an already hidden panel must leave it hidden, so null is not a toggle.
  info.ShowTargetInfo(nullptr);
  EXPECT_FALSE(panel.activeSelf());
}

TEST(registerMapObjectComponents, RegistersEveryTypeUnderItsContentName) {
  plat::ComponentRegistry registry;
  registerMapObjectComponents(registry);
  // The registry looks types up by these exact strings, so the unusual spellings are part of the
  // contract; correcting one here or in a type would break the lookup.
  for (const char* name : {"Barrel",
                           "ElectricBox",
                           "window",
                           "hitLamp",
                           "DropObject",
                           "DestroyTargetOnHit",
                           "myLodGroup",
                           "LodModel",
                           "infoOfTarget",
                           "MoutionGameRuner",
                           "Gondola",
                           "GondolaOnGround",
                           "gondolaControler",
                           "OpenDor",
                           "DayTimeLightMapsSet",
                           "MainAnimationsScript",
                           "BoltRiflesAnimatioNSc",
                           "BulletBoltRifle",
                           "HalfAutomaticGun",
                           "BulletEjected"}) {
    auto c = registry.create(name);
    ASSERT_NE(c, nullptr) << name;
    // Catches a name that is registered but creates a component of another type.
    EXPECT_EQ(c->typeName(), name);
  }
}

}  // namespace
