// Level-of-detail switching on a person and the target status panel.

#include <gtest/gtest.h>

#include "game/targets/info_of_target.h"
#include "game/targets/my_lod_group.h"
#include "game/targets/register_map_objects.h"
#include "tests/game/targets/map_fixture.h"

namespace {

struct LodMap : mapTest::Map {
  plat::GameObject& person = object("Person", {0, 0, 0});
  plat::GameObject& zoomin = object("Close", {0, 0, 0}, &person.transform());
  plat::GameObject& normal = object("Normal", {0, 0, 0}, &person.transform());
  plat::GameObject& canvas = object("Canvas", {0, 2, 0}, &person.transform());
  myLodGroup& lod = person.addComponent<myLodGroup>();
  LodMap() {
    lod.zoominObject = &zoomin;
    lod.normalObject = &normal;
    lod.worldCanvas = &canvas;
  }
  std::string shown() {
    return std::string(zoomin.activeSelf() ? "close " : "") + (normal.activeSelf() ? "normal " : "") +
           (canvas.activeSelf() ? "canvas" : "");
  }
};

TEST(myLodGroup, SwitchesModelsAndTheCanvasByView) {
  struct Case {
    const char* call;
    int i;
    const char* shown;
  };
  // Each row follows the previous one on the same person (lastID gates repeats).
  const Case cases[] = {
      {"lod", 1, "normal canvas"},
      {"lod", 1, "normal canvas"},
      {"lod", 0, ""},
      {"zoom", 1, "close canvas"},
      {"zoom", 1, "close canvas"},
      {"zoom", 0, ""},
      {"lod", 2, "canvas"},
      {"zoom", 0, ""},
      {"lod", 1, "normal canvas"},
  };
  LodMap m;
  m.lod.onStart();
  EXPECT_EQ(m.shown(), "normal canvas");
  int row = 0;
  for (const Case& c : cases) {
    if (std::string(c.call) == "lod")
      m.lod.ShowTargetLod(c.i);
    else
      m.lod.zoomInShowTarget(c.i);
    EXPECT_EQ(m.shown(), c.shown) << "row " << row;
    ++row;
  }
}

TEST(myLodGroup, ARepeatedNumberChangesNothing) {
  LodMap m;
  m.lod.ShowTargetLod(1);
  m.canvas.setActive(false);  // changed by someone else meanwhile
  m.lod.ShowTargetLod(1);
  EXPECT_FALSE(m.canvas.activeSelf());
  m.lod.SetVisibleCanvasOnTarget(false);  // shows the canvas, as the camera expects
  EXPECT_TRUE(m.canvas.activeSelf());
}

TEST(infoOfTarget, NamesTheStateOfTheStatusPicture) {
  const std::pair<const char*, const char*> cases[] = {
      {"Alert", "Alert"},  {"QuestionMarkpng 1", "Suspicious"},
      {"!", "Suspicious"}, {"CallBodiguards", "Calling bodyguards"},
      {"Skull", ""},       {"alert", ""}};
  mapTest::Map m;
  plat::GameObject& panel = m.object("TargetHighStatus", {0, 0, 0});
  auto& info = panel.addComponent<infoOfTarget>();
  info.infoImage = &m.object("Image", {0, 0, 0}, &panel.transform()).addComponent<plat::Image>();
  info.infoText = &m.object("Text", {0, 0, 0}, &panel.transform()).addComponent<plat::Text>();
  panel.setActive(false);
  for (auto [name, text] : cases) {
    plat::Texture picture(name);
    info.ShowTargetInfo(&picture);
    EXPECT_TRUE(info.visible);
    EXPECT_TRUE(panel.activeSelf());
    EXPECT_EQ(info.infoText->text(), text) << name;
    ASSERT_NE(info.infoImage->sprite, nullptr);
    EXPECT_EQ(&info.infoImage->sprite->texture(), &picture);
    EXPECT_EQ(info.infoImage->sprite->name(), name);
  }
  info.ShowTargetInfo(nullptr);
  EXPECT_FALSE(info.visible);
  EXPECT_FALSE(panel.activeSelf());
  info.ShowTargetInfo(nullptr);
  EXPECT_FALSE(panel.activeSelf());
}

TEST(registerMapObjectComponents, RegistersEveryTypeUnderItsContentName) {
  plat::ComponentRegistry registry;
  registerMapObjectComponents(registry);
  for (const char* name : {"Barrel", "ElectricBox", "window", "hitLamp", "DropObject", "DestroyTargetOnHit",
                           "myLodGroup", "infoOfTarget", "MoutionGameRuner", "Gondola", "GondolaOnGround",
                           "gondolaControler", "OpenDor", "DayTimeLightMapsSet", "MainAnimationsScript",
                           "BoltRiflesAnimatioNSc", "BulletBoltRifle", "HalfAutomaticGun", "BulletEjected"}) {
    auto c = registry.create(name);
    ASSERT_NE(c, nullptr) << name;
    EXPECT_EQ(c->typeName(), name);
  }
}

}  // namespace
