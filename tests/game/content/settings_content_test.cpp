// The shipped settings, friend list and invited-user windows carry what their code looks for: the
// named children, every widget field of the settings screen set, switch knobs away from their
// centre (a knob at 0 could not move), the graphics buttons named by level, and the hub and the
// mission wired to them.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "apps/sniper/components.h"
#include "game/hub/friend_list_c.h"
#include "game/hub/main_game_runer.h"
#include "game/hub/settings_sc.h"
#include "game/mission/control_camera.h"
#include "game/ui/widget_tree.h"
#include "platform/content/content.h"
#include "platform/ui/selectable.h"

namespace {

// Gives each test its own world with the content loaded into it. The tests read window templates
// straight from the content, and only the last one builds scenes.
class SettingsContent : public ::testing::Test {
 protected:
  void SetUp() override {
    registerAllComponents();
    content = &plat::Content::load(world, SNIPER_REPO_CONTENT);
  }
  // Throws instead of returning null, so a missing template fails the test with its name in the
  // message and callers can use the reference unchecked.
  plat::GameObject& tpl(const char* name) {
    plat::GameObject* root = content->findTemplateRoot(name);
    if (!root) throw std::runtime_error(std::string("no template ") + name);
    return *root;
  }
  plat::World world;
  plat::Content* content = nullptr;
};

}  // namespace

TEST_F(SettingsContent, TheWindowsCarryTheirNamedChildren) {
  // Template name to the children it must have. The loop below reports each missing pair and goes
  // on, so one run lists them all.
  const std::map<std::string, std::vector<std::string>> required = {
      {"SettingsMenu", {"FriendListButtonMeni", "SettingsButttonMeni", "AlertImage"}},
      {"SettingsScreen", {"bLogout", "bBack", "buttonoogleLogIn"}},
      {"MissionSettingsWindow", {"bBack"}},
      {"FriendListWindow", {"InviteFriend"}},
      {"FriendRow", {"Text", "AcceptImg"}},
      {"InvitedUserWindow", {"TitleText", "WarningText", "Text", "OkButton"}},
  };
  for (const auto& [name, children] : required)
    for (const std::string& child : children)
      EXPECT_NE(widgets::findChild(tpl(name.c_str()), child), nullptr) << name << "/" << child;
  EXPECT_NE(tpl("FriendRow").getComponent<plat::Button>(), nullptr) << "a row is tapped to select it";
}

// Both windows carry the same SettingsSc component, so one loop holds them to the same fields.
TEST_F(SettingsContent, BothSettingsScreensHaveEveryWidgetAndSwitchesThatCanMove) {
  for (const char* name : {"SettingsScreen", "MissionSettingsWindow"}) {
    auto* s = tpl(name).getComponent<SettingsSc>();
    ASSERT_NE(s, nullptr) << name;
    EXPECT_TRUE(s->grapfic && s->sensitivity && s->sensitivityText && s->buttonoogleLogIn) << name;
    // Pointers to the screen's own Ref members, so they can share one loop. The two asserts in it
    // end the test at an unset switch or image, because the lines after them dereference it.
    for (const plat::Ref<mySlider>* sw :
         {&s->music, &s->sound, &s->notifications, &s->zoomSlider, &s->FPSSlider}) {
      ASSERT_TRUE(*sw) << name;
      ASSERT_TRUE((*sw)->sliderImg) << name << " " << (*sw)->object().name();
      EXPECT_NE(widgets::localPosition((*sw)->sliderImg->object()).x, 0)
          << name << " " << (*sw)->object().name();
    }
    // The size is asserted before indexing. Position and name must agree: buttons[2] has to be the
    // object named "2".
    ASSERT_EQ(s->grapfic->buttons.size(), 4u);
    for (int i = 0; i < 4; ++i)
      EXPECT_EQ(s->grapfic->buttons[std::size_t(i)]->object().name(), std::to_string(i));
  }
  // The shared component does not mean the same children: bLogout is required in SettingsScreen by
  // the first test and must be absent here.
  EXPECT_EQ(widgets::findChild(tpl("MissionSettingsWindow"), "bLogout"), nullptr) << "sign-out is the hub's";
}

TEST_F(SettingsContent, TheFriendListHasEveryWidget) {
  auto* f = tpl("FriendListWindow").getComponent<FriendListC>();
  ASSERT_NE(f, nullptr);
  EXPECT_TRUE(f->userInfo && f->Fname && f->level && f->status);
  EXPECT_TRUE(f->addFriend && f->removeFriend && f->AcceptFriend && f->serchButton && f->backButton);
  EXPECT_TRUE(f->serchFriendByName && f->FriendList && f->FriendRow);
}

TEST_F(SettingsContent, TheHubAndTheMissionAreWiredToTheirWindows) {
  plat::Scene& hubScene = world.createScene("MainGarage");
  world.setActiveScene(hubScene);
  content->buildScene("MainGarage", hubScene);
  auto* hub = world.findByPath("HubRunner")->getComponent<MainGameRuner>();
  ASSERT_NE(hub, nullptr);
  EXPECT_TRUE(hub->SettingsMenu && hub->SettingsScreen && hub->FriendListWindow && hub->InvitedUserWindow);
  auto* button = hub->settingsButton->getComponent<plat::Button>();
  // Exactly one binding makes index 0 valid and rules out a second method running on the same
  // click.
  ASSERT_EQ(button->clickBindings.size(), 1u);
  EXPECT_EQ(button->clickBindings[0].method, "ShowSettingsMenu");
  EXPECT_NE(widgets::findChild(*hub->settingsButton, "AlertImage"), nullptr);

  // The hub scene stays loaded while the mission is built in the same world. The camera is
  // therefore found by its type and not by a path.
  plat::Scene& mountain = world.createScene("Mountain");
  world.setActiveScene(mountain);
  content->buildScene("Mountain", mountain);
  auto* view = world.findObjectOfType<ControlCamera>();
  ASSERT_NE(view, nullptr);
  ASSERT_TRUE(view->pSettingsWindow);
  // A set reference is not enough: the object it names must carry the settings component.
  EXPECT_NE(view->pSettingsWindow->getComponent<SettingsSc>(), nullptr);
}
