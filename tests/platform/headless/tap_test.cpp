// `tap PATH` on a 3D object: a finger at the screen point where the object's collider centre
// projects through the active camera, answered by the same ray a game's touch handling casts.

#include <gtest/gtest.h>

#include "platform/headless/script_driver.h"
#include "platform/input/input.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"

using namespace plat;
using namespace plat::headless;

namespace {

// What a game's tap handling does: a finger going down casts a ray through the camera.
struct TouchPicker : ComponentT<TouchPicker> {
  static constexpr std::string_view kTypeName = "TouchPicker";
  std::vector<std::string> picked;
  Camera* camera = nullptr;
  void update() override {
    for (const Touch& t : Input::touches()) {
      if (t.phase != TouchPhase::Began) continue;
      auto hit = Physics::raycast(camera->screenPointToRay(t.position));
      picked.push_back(hit ? hit->object().name() : "nothing");
    }
  }
};

struct TapTest : testing::Test {
  Engine engine{{.echoLog = false}};
  ScriptDriver driver{engine};
  TouchPicker* picker = nullptr;

  // A camera looking down +z at a crate whose collider sits 3 m to the side of its transform, and
  // a barrel whose collider is centred on it.
  void build(bool mainTag) {
    World& w = engine.world();
    Scene& s = w.createScene("Yard");
    GameObject& cam = w.createObjectIn(s, "Camera");
    if (mainTag) cam.setTag(std::string(Camera::kMainCameraTag));
    Camera& camera = cam.addComponent<Camera>();
    GameObject& crate = w.createObjectIn(s, "Crate");
    crate.transform().setPosition({0, 0, 10});
    auto& box = crate.addComponent<BoxCollider>();
    box.setSize({1, 1, 1});
    box.setCenter({3, 0, 0});
    GameObject& barrel = w.createObjectIn(s, "Barrel");
    barrel.transform().setPosition({-2, 1, 12});
    barrel.addComponent<BoxCollider>().setSize({1, 1, 1});
    picker = &w.createObjectIn(s, "Picker").addComponent<TouchPicker>();
    picker->camera = &camera;
    engine.step();
  }
};

TEST_F(TapTest, ATapOnA3DObjectMeetsItsColliderThroughTheMainCamera) {
  build(true);
  for (const char* path : {"Crate", "Barrel"}) {
    auto r = driver.execute(std::string("tap ") + path);
    ASSERT_TRUE(r && r->ok) << r->value;
  }
  EXPECT_EQ(picker->picked, (std::vector<std::string>{"Crate", "Barrel"}));
}

TEST_F(TapTest, WithoutAMainCameraTheActiveCameraSees) {
  build(false);
  auto r = driver.execute("tap Crate");
  ASSERT_TRUE(r && r->ok) << r->value;
  EXPECT_EQ(picker->picked, std::vector<std::string>{"Crate"});
}

TEST_F(TapTest, AnObjectBehindTheCameraOrWithoutACameraIsAnError) {
  build(true);
  engine.world().findByName("Crate")->transform().setPosition({-3, 0, -10});
  auto r = driver.execute("tap Crate");
  ASSERT_TRUE(r);
  EXPECT_FALSE(r->ok);
  EXPECT_EQ(r->value, "Crate is behind the camera");
  engine.world().findByName("Camera")->setActive(false);
  r = driver.execute("tap Barrel");
  EXPECT_FALSE(r->ok);
  EXPECT_EQ(r->value, "no camera to see Barrel");
}

}  // namespace
