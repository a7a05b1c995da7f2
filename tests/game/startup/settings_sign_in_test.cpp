// The settings screen over the shipped start scene: its sign-in control is offered while game
// services are signed out and runs the start controller's prompted sign-in, after which it is not
// offered again; its statistics switch puts the overlay on the start scene's root.

#include "game/hub/settings_sc.h"
#include "platform/render/stats_overlay.h"
#include "tests/game/startup/start_rig.h"

using startup_testing::StartRig;
using Answer = plat::ScriptedGameServices::Answer;

namespace {

SettingsSc& openSettings(StartRig& rig) {
  plat::GameObject* tpl = rig.content->findTemplateRoot("SettingsScreen");
  EXPECT_NE(tpl, nullptr);
  plat::GameObject& screen = plat::instantiate(*tpl, &rig.runner().canvasBackground->transform());
  auto& s = *screen.getComponent<SettingsSc>();
  s.SetSettingsWindow(GameSettings{});
  rig.engine.step();
  return s;
}

}  // namespace

TEST(SettingsOverTheStartScene, TheSignInIsOfferedWhileSignedOutAndGoesThroughTheStartController) {
  StartRig rig;
  rig.start();
  rig.engine.steps(2);
  ASSERT_FALSE(rig.runner().playGamesLogInStat);
  SettingsSc& screen = openSettings(rig);
  ASSERT_TRUE(rig.exists("**/SettingsScreen(Clone)/buttonoogleLogIn"));
  ASSERT_EQ(rig.run("tap **/SettingsScreen(Clone)/buttonoogleLogIn"), "ok");
  rig.services->queueAnswer(Answer::Success);
  rig.engine.steps(2);
  EXPECT_EQ(rig.services->requests(), (std::vector<bool>{false, true}));
  EXPECT_TRUE(rig.runner().playGamesLogInStat);
  plat::destroy(screen.object());
  rig.engine.step();
  openSettings(rig);
  EXPECT_FALSE(rig.exists("**/SettingsScreen(Clone)/buttonoogleLogIn"));
}

TEST(SettingsOverTheStartScene, TheStatisticsSwitchPutsTheOverlayOnTheStartScenesRoot) {
  StartRig rig;
  rig.start();
  openSettings(rig);
  plat::GameObject& root = rig.runner().object();
  EXPECT_EQ(root.getComponent<plat::StatsOverlay>(), nullptr);
  ASSERT_EQ(rig.run("tap **/SettingsScreen(Clone)/FPSSlider"), "ok");
  ASSERT_NE(root.getComponent<plat::StatsOverlay>(), nullptr);
  EXPECT_TRUE(root.getComponent<plat::StatsOverlay>()->enabled());
  EXPECT_TRUE(plat::StatsOverlay::shown());
  ASSERT_EQ(rig.run("tap **/SettingsScreen(Clone)/FPSSlider"), "ok");
  EXPECT_FALSE(root.getComponent<plat::StatsOverlay>()->enabled());
  EXPECT_FALSE(plat::StatsOverlay::shown());
}
