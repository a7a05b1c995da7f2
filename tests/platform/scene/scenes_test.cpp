/*
 * Checks scene loading as a queue of operations that advance only when the world steps. The
 * fixture fixes the length of an operation at 4 frames and registers builders that each create one
 * root with a probe. The tests then step the world a counted number of times and compare the scene
 * list and the hook log. Operations run one after another, so two loads need 8 steps.
 */
#include <gtest/gtest.h>

#include "platform/scene/world.h"
#include "probe.h"

using namespace plat;
using plat::testing_support::hookLog;

namespace {
constexpr float kDt = 1.f / 60;

struct ScenesTest : testing::Test {
  World world{{.sceneOperationFrames = 4}};
  void SetUp() override {
    hookLog().clear();
    // Each builder keeps its own std::string copy of the name, because it runs during a later
    // step, when the loop variable is gone.
    for (const char* name : {"StartScean", "MainGarage", "Mountain"})
      world.registerScene(name, [name = std::string(name)](World& w, Scene& s) {
        GameObject& root = w.createObjectIn(s, name + "Root");
        testing_support::addProbe(root, name);
      });
  }
  // The names come in the world's scene order, so comparing the whole vector checks order and
  // duplicates as well as presence.
  std::vector<std::string> sceneNames() const {
    std::vector<std::string> out;
    for (int i = 0; i < world.sceneCount(); ++i) out.push_back(world.sceneAt(i).name());
    return out;
  }
};
}  // namespace

TEST_F(ScenesTest, AdditiveLoadsReportProgressAndActivateInRequestOrder) {
  auto start = world.loadSceneAdditive("StartScean");
  auto hub = world.loadSceneAdditive("MainGarage");
  std::vector<float> progress;
  for (int i = 0; i < 4; ++i) {
    world.step(kDt);
    // With 4 frames to an operation each step adds a quarter, and the fourth step reaches 1 and
    // activates the scene.
    progress.push_back(start->progress());
  }
  EXPECT_EQ(progress, (std::vector<float>{0.25f, 0.5f, 0.75f, 1.f}));
  EXPECT_TRUE(start->isDone());
  EXPECT_FALSE(hub->isDone());
  EXPECT_EQ(hub->progress(), 0.f);  // waits for the operation before it
  // StartScean was activated in step 4, so it starts and first updates in step 5 and has four
  // updates by step 8. MainGarage awakes in step 8 after that frame's update, and its start is not
  // in the log yet.
  for (int i = 0; i < 4; ++i) world.step(kDt);
  EXPECT_TRUE(hub->isDone());
  EXPECT_EQ(sceneNames(), (std::vector<std::string>{"StartScean", "MainGarage"}));
  // Awake on activation, start in the next frame's start pass.
  EXPECT_EQ(hookLog(),
            (std::vector<std::string>{"StartScean.awake", "StartScean.onEnable", "StartScean.start",
                                      "StartScean.update", "StartScean.update", "StartScean.update",
                                      "StartScean.update", "MainGarage.awake", "MainGarage.onEnable"}));
}

TEST_F(ScenesTest, SwitchingAndRestartingKeepTheFirstScene) {
  world.loadSceneAdditive("StartScean");
  world.loadSceneAdditive("MainGarage");
  for (int i = 0; i < 8; ++i) world.step(kDt);
  // Swap the hub for the map, then restart the map: unload then load of the same name.
  world.unloadScene("MainGarage");
  world.loadSceneAdditive("Mountain");
  for (int i = 0; i < 8; ++i) world.step(kDt);
  EXPECT_EQ(sceneNames(), (std::vector<std::string>{"StartScean", "Mountain"}));
  // The reloaded root has the same name as the old one, so only a Ref taken before the restart can
  // tell that the old object really went away.
  Ref<GameObject> oldRoot(world.findByName("MountainRoot"));
  world.unloadScene("Mountain");
  world.loadSceneAdditive("Mountain");
  for (int i = 0; i < 8; ++i) world.step(kDt);
  EXPECT_FALSE(oldRoot);
  EXPECT_NE(world.findByName("MountainRoot"), nullptr);
  EXPECT_EQ(sceneNames(), (std::vector<std::string>{"StartScean", "Mountain"}));
  EXPECT_EQ(world.unloadScene("MainGarage"), nullptr);  // not loaded: no operation
  EXPECT_EQ(world.loadSceneAdditive("Nowhere"), nullptr);
}

TEST_F(ScenesTest, LoadSingleReplacesEveryScene) {
  world.loadSceneAdditive("StartScean");
  world.loadSceneAdditive("MainGarage");
  for (int i = 0; i < 8; ++i) world.step(kDt);
  world.loadSceneSingle("StartScean");
  for (int i = 0; i < 4; ++i) world.step(kDt);
  // StartScean was loaded before the call too; a single entry shows that the old instance was
  // replaced and not joined by a second one.
  EXPECT_EQ(sceneNames(), (std::vector<std::string>{"StartScean"}));
  EXPECT_EQ(world.findByName("MainGarageRoot"), nullptr);
}

TEST_F(ScenesTest, ASceneThatFailsToBuildIsReportedAndLeavesNothingBehind) {
  world.registerScene("Broken", [](World& w, Scene& s) {
    // The object and its probe exist before the throw. The empty log at the end shows that hooks
    // wait until the builder has returned, so a failed build can be dropped without an onDestroy.
    testing_support::addProbe(w.createObjectIn(s, "Half"), "half");
    throw std::runtime_error("bad content");
  });
  auto op = world.loadSceneAdditive("Broken");
  for (int i = 0; i < 4; ++i) world.step(kDt);
  EXPECT_TRUE(op->isDone());
  EXPECT_TRUE(op->failed());
  EXPECT_EQ(world.findScene("Broken"), nullptr);
  EXPECT_EQ(world.findByName("Half"), nullptr);
  EXPECT_TRUE(hookLog().empty());  // nothing of it ever ran
}
