// The loading screen over each scene switch, on the shipped start scene with small scenes of our
// own for the hub and a map: the bar fills while the scenes load, one tip of all but the last
// shows, the screen holds t + 1 seconds, and then the hub's input unlocks. Also the safe area.

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "apps/sniper/play_setup.h"
#include "game/mission/control_camera.h"
#include "game/profile/static_value.h"
#include "game/startup/screen_settings.h"
#include "platform/core/random.h"
#include "tests/game/startup/start_rig.h"

using startup_testing::StartRig;

namespace {

class LoadingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    rig.engine.world().registerScene("Port",
                                     [](plat::World& w, plat::Scene& s) { w.createObjectIn(s, "PortRoot"); });
    rig.start();
  }
  bool screenShown() { return rig.exists("**/LoadingScreen(Clone)"); }
  float barFill() {
    plat::GameObject* bar = rig.find("**/LoadingScreen(Clone)/bar");
    return bar ? bar->getComponent<plat::Image>()->fillAmount() : -1;
  }
  // Steps until `scene` is loaded (or gone), recording the bar; then counts the seconds the screen
  // stays after that.
  struct Switch {
    std::vector<float> fills;
    float lastFillWhileLoading = 0;
    double heldSeconds = 0;
  };
  Switch follow(const std::function<bool()>& loaded) {
    Switch s;
    plat::World& world = rig.engine.world();
    do {
      rig.engine.step();
      s.lastFillWhileLoading = barFill();
      s.fills.push_back(s.lastFillWhileLoading);
    } while (!loaded() && s.fills.size() < 100);
    double done = world.clock().realtime;
    while (screenShown() && world.clock().realtime - done < 20) rig.engine.step();
    s.heldSeconds = world.clock().realtime - done;
    return s;
  }
  StartRig rig;
};

}  // namespace

TEST_F(LoadingTest, ToTheHubTheBarFillsTheScreenHoldsOneSecondThenTheHubUnlocks) {
  plat::World& world = rig.engine.world();
  rig.runner().loadSceen(0, "");
  EXPECT_TRUE(screenShown());
  EXPECT_EQ(barFill(), 0);
  // The start screen and everything made for it go at once.
  rig.engine.step();
  for (const char* gone : {"**/StartScreen(Clone)", "**/SafeAreaCanvas(Clone)", "**/StartCamera(Clone)",
                           "**/EventSystem(Clone)"})
    EXPECT_FALSE(rig.exists(gone)) << gone;
  LoadingTest::Switch s = follow([&] { return world.findScene("MainGarage") != nullptr; });
  ASSERT_NE(rig.hub(), nullptr);
  EXPECT_GT(s.fills.size(), 1u);
  EXPECT_TRUE(std::is_sorted(s.fills.begin(), s.fills.end()));
  EXPECT_GT(s.fills.back(), 0);
  EXPECT_NEAR(s.heldSeconds, 1, 0.05);
  EXPECT_EQ(rig.hub()->animationsStarted, 1);
  EXPECT_FALSE(rig.hub()->inputLocked);
  // With wait 0 the bar gains half of what was left.
  auto& worker = *rig.runner().loading;
  EXPECT_TRUE(worker.finished);
  EXPECT_NEAR(worker.totalProgres, s.lastFillWhileLoading + (1 - s.lastFillWhileLoading) / 2, 1e-5);
}

TEST_F(LoadingTest, EachSwitchHoldsItsOwnTime) {
  plat::World& world = rig.engine.world();
  rig.runner().loadSceen(0, "");
  follow([&] { return world.findScene("MainGarage") != nullptr; });
  ASSERT_NE(rig.hub(), nullptr);

  rig.runner().loadSceen(1, "Port");
  LoadingTest::Switch toMap =
      follow([&] { return world.findScene("Port") && !world.findScene("MainGarage"); });
  EXPECT_NEAR(toMap.heldSeconds, 4, 0.05);
  EXPECT_EQ(rig.hub(), nullptr);

  rig.runner().restartScene("Port", 4);
  plat::Scene* before = world.findScene("Port");
  LoadingTest::Switch restart =
      follow([&] { return world.findScene("Port") && world.findScene("Port") != before; });
  EXPECT_NEAR(restart.heldSeconds, 5, 0.05);

  rig.runner().loadSceen(2, "Port");
  LoadingTest::Switch home =
      follow([&] { return world.findScene("MainGarage") && !world.findScene("Port"); });
  EXPECT_NEAR(home.heldSeconds, 1, 0.05);
  ASSERT_NE(rig.hub(), nullptr);
  EXPECT_EQ(rig.hub()->animationsStarted, 1);
}

// On a mission map the view stays still under the screen; its opening starts when the screen goes.
TEST_F(LoadingTest, OnAMapTheOpeningWaitsForTheScreen) {
  plat::World& world = rig.engine.world();
  std::string error;
  StaticValue::missionInfo = play::parseOfferSpec("killTarget:Frank_Lee", error);
  ASSERT_TRUE(StaticValue::missionInfo) << error;
  rig.runner().loadSceen(1, "Mountain");
  LoadingScrean& worker = *rig.runner().loading;
  double done = -1;
  bool heldMidway = false;
  while (screenShown() && world.clock().realtime < 30) {
    rig.engine.step();
    if (done < 0 && !worker.scenesLoading.empty() && worker.scenesLoading.back()->isDone())
      done = world.clock().realtime;
    if (done > 0 && !heldMidway && world.clock().realtime - done > 2) {
      ControlCamera* view = world.findObjectOfType<ControlCamera>();
      ASSERT_NE(view, nullptr);
      EXPECT_FALSE(view->canRotate);
      heldMidway = true;
    }
  }
  EXPECT_TRUE(heldMidway);
  EXPECT_NEAR(world.clock().realtime - done, 4, 0.05);
  ControlCamera* view = world.findObjectOfType<ControlCamera>();
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(view->canRotate);
  StaticValue::missionInfo.reset();
}

// What a map makes for its people (their blood pools) belongs to the map's scene, whichever scene
// is the active one, so that nothing of a mission stays behind in the scenes that outlive it.
TEST_F(LoadingTest, LeavingAMapLeavesNothingOfItBehind) {
  plat::World& world = rig.engine.world();
  auto poolsBySceneName = [&] {
    std::map<std::string, int> count;
    for (int i = 0; i < world.sceneCount(); ++i)
      for (plat::GameObject* root : world.sceneAt(i).rootObjects())
        if (root->alive() && root->name() == "BloodPool(Clone)") ++count[world.sceneAt(i).name()];
    return count;
  };
  std::string error;
  StaticValue::missionInfo = play::parseOfferSpec("killTarget:Frank_Lee", error);
  ASSERT_TRUE(StaticValue::missionInfo) << error;
  rig.runner().loadSceen(1, "Mountain");
  follow([&] { return world.findScene("Mountain") != nullptr; });
  std::map<std::string, int> pools = poolsBySceneName();
  ASSERT_EQ(pools.size(), 1u);
  EXPECT_EQ(pools.begin()->first, "Mountain");
  EXPECT_GT(pools.begin()->second, 0);

  rig.runner().loadSceen(2, "Mountain");
  follow([&] { return world.findScene("MainGarage") && !world.findScene("Mountain"); });
  EXPECT_TRUE(poolsBySceneName().empty());
  StaticValue::missionInfo.reset();
}

// A switch asked for while the screen is shown reuses it, and only the later switch ends it.
TEST_F(LoadingTest, ASecondSwitchReusesTheShownScreen) {
  plat::World& world = rig.engine.world();
  rig.runner().loadSceen(0, "");
  plat::GameObject* screen = rig.runner().loading->loadingScreanB.get();
  ASSERT_TRUE(rig.engine.runUntil([&] { return rig.hub() != nullptr; }, 2));
  rig.engine.runFor(0.5);  // into the hold
  rig.runner().loadSceen(1, "Port");
  EXPECT_EQ(rig.runner().loading->loadingScreanB.get(), screen);
  LoadingTest::Switch toMap =
      follow([&] { return world.findScene("Port") && !world.findScene("MainGarage"); });
  EXPECT_NEAR(toMap.heldSeconds, 4, 0.05);
  EXPECT_EQ(world.findObjectsOfType<LoadingScrean>().size(), 1u) << "only the worker is left";
}

// Sign-out: every scene above the start scene goes, the start screen comes back and the load chain
// counts from its start again.
TEST_F(LoadingTest, BackToTheStartScreenUnloadsEverythingAboveIt) {
  plat::World& world = rig.engine.world();
  rig.runner().loadSceen(0, "");
  follow([&] { return world.findScene("MainGarage") != nullptr; });
  StartSceanGameRunner& r = rig.runner();
  r.CountLoadData = 7;
  r.dataLoaded = r.PlayGameStartSc = r.logedIn = true;
  r.loadSceen(3, "");
  EXPECT_TRUE(rig.exists("**/StartScreen(Clone)"));
  follow([&] { return world.sceneCount() == 1; });
  EXPECT_EQ(world.sceneAt(0).name(), "StartScean");
  EXPECT_EQ(r.CountLoadData, 0);
  EXPECT_FALSE(r.dataLoaded || r.PlayGameStartSc || r.logedIn);
  EXPECT_TRUE(rig.exists("**/StartScreen(Clone)"));
  EXPECT_FALSE(screenShown());
  // The silent sign-in answered long ago, so the login controls are offered at once.
  EXPECT_TRUE(rig.exists("**/StartScreen(Clone)/LoginButtonGuest"));
  EXPECT_TRUE(rig.exists("**/StartScreen(Clone)/LoginButtonGoogle"));
}

// Of the shipped seven tips only the first six are ever drawn, each of them sometimes.
TEST_F(LoadingTest, OneTipOfAllButTheLastShows) {
  auto& worker = *rig.runner().loading;
  std::set<int> seen;
  plat::Random::seed(5);
  for (int i = 0; i < 300; ++i) {
    worker.showLoadingScrean();
    plat::GameObject* shown = worker.loadingScreanB.get();
    ASSERT_NE(shown, nullptr);
    int visible = 0;
    for (int t = 0; t < 7; ++t)
      if (rig.exists("**/LoadingScreen(Clone)/LoadingScreenma/Tip" + std::to_string(t))) {
        seen.insert(t);
        ++visible;
      }
    EXPECT_EQ(visible, 1);
    rig.engine.world().destroy(*shown);
    worker.loadingScreanB.reset();
    rig.engine.step();
  }
  EXPECT_EQ(seen, (std::set<int>{0, 1, 2, 3, 4, 5}));
}

// A screen with a single tip shows it; one without tips shows none and still works.
TEST_F(LoadingTest, ASingleTipIsShownAndNoTipsIsNoFault) {
  plat::World& world = rig.engine.world();
  for (int tips : {1, 0}) {
    SCOPED_TRACE(tips);
    plat::GameObject& tpl = world.createTemplate("FewTips" + std::to_string(tips));
    plat::GameObject& list = world.createObject("LoadingScreenma", &tpl.transform());
    auto& l = list.addComponent<LoadingScrean>();
    if (tips) {
      plat::GameObject& tip = world.createObject("Tip", &list.transform());
      tip.setActive(false);
      l.loadScreenText.push_back(tip);
    }
    plat::GameObject& host = world.createObject("Worker");
    auto& worker = host.addComponent<LoadingScrean>();
    worker.loadStartSc(&tpl, 0);
    ASSERT_TRUE(worker.loadingScreanB);
    if (tips) {
      plat::Transform* shownTip = worker.loadingScreanB->transform().find("LoadingScreenma/Tip");
      ASSERT_NE(shownTip, nullptr);
      EXPECT_TRUE(shownTip->object().activeSelf());
    }
    ASSERT_TRUE(rig.engine.runUntil([&] { return worker.finished; }, 5));
    EXPECT_FALSE(worker.loadingScreanB);
    world.destroy(host);
  }
}

TEST(SafeArea, ThePanelFitsTheDeviceSafeArea) {
  plat::headless::EngineConfig config;
  config.safeArea = plat::Rect{100, 50, 1720, 1000};
  StartRig rig(config);
  rig.start();
  plat::GameObject* panel = rig.find("**/SafeAreaCanvas(Clone)/CanvasBackground");
  ASSERT_NE(panel, nullptr);
  auto* rect = panel->getComponent<plat::RectTransform>();
  EXPECT_NEAR(rect->anchorMin().x, 100.f / 1920, 1e-6);
  EXPECT_NEAR(rect->anchorMin().y, 50.f / 1080, 1e-6);
  EXPECT_NEAR(rect->anchorMax().x, 1820.f / 1920, 1e-6);
  EXPECT_NEAR(rect->anchorMax().y, 1050.f / 1080, 1e-6);
  EXPECT_EQ(rig.runner().currentSafeArea, (plat::Rect{100, 50, 1720, 1000}));
  // The start screen lies inside it.
  plat::GameObject* play = rig.find("**/StartScreen(Clone)/PlayButton");
  ASSERT_NE(play, nullptr);
  for (plat::Vec3 corner : play->getComponent<plat::RectTransform>()->worldCorners()) {
    EXPECT_GE(corner.x, 100);
    EXPECT_LE(corner.x, 1820);
  }
  // Without a panel nothing happens.
  plat::Rect untouched{1, 2, 3, 4};
  ScreenSettings::ApplySafeArea(nullptr, *rig.find("**/SafeAreaCanvas(Clone)")->getComponent<plat::Canvas>(),
                                untouched);
  EXPECT_EQ(untouched, (plat::Rect{1, 2, 3, 4}));
}
