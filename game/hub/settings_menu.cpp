// MainGameRuner: the small settings menu under the settings button, and the settings screen it
// opens (filled from the hub's settings, written back and saved when it closes).

#include "game/hub/friend_list_c.h"
#include "game/hub/main_game_runer.h"
#include "game/hub/settings_sc.h"
#include "game/ui/widget_tree.h"
#include "platform/scene/world.h"
#include "platform/ui/selectable.h"

namespace {

// Replaces what the child button does with `action` on the hub, which it reaches only while the
// hub exists.
void bindChild(plat::GameObject* root, std::string_view child, plat::Ref<MainGameRuner> hub,
               void (*action)(MainGameRuner&)) {
  auto* button = root ? widgets::findChildComponent<plat::Button>(*root, child) : nullptr;
  if (!button) return;
  // Handlers already on the button go first, so a click runs only this action.
  button->onClick.removeAll();
  button->onClick.add([hub, action] {
    if (MainGameRuner* h = hub.get()) action(*h);
  });
}

void destroyWindow(plat::Ref<plat::GameObject>& window) {
  // The reference is emptied as well, so a test such as the one on settingsMenuB reads "closed" at
  // once, whenever the object itself goes away.
  if (plat::GameObject* w = window.get()) plat::destroy(*w);
  window.reset();
}

}  // namespace

void MainGameRuner::visitSettingsFields(plat::FieldVisitor& v) {
  v("SettingsMenu", SettingsMenu)("SettingsScreen", SettingsScreen)("FriendListWindow", FriendListWindow)(
      "InvitedUserWindow", InvitedUserWindow)("countFriendInvite", countFriendInvite);
}

bool MainGameRuner::invokeSettings(std::string_view method, std::string_view argument) {
  // Only the exact text "false" passes false; an empty argument counts as true. The comma runs the
  // method and then reports the name as handled.
  if (method == "ShowSettingsMenu") return ShowSettingsMenu(argument != "false"), true;
  if (method == "ShowMainSettings") return ShowMainSettings(), true;
  if (method == "CloseSettingsWindow") return CloseSettingsWindow(), true;
  if (method == "ShowFriendList") return ShowFriendList(), true;
  if (method == "CloseFriendsList") return CloseFriendsList(), true;
  return false;
}

void MainGameRuner::closeSettingsMenu(bool unlock) {
  destroyWindow(settingsMenuB);
  if (unlock) setInputLocked(false);
}

void MainGameRuner::ShowSettingsMenu(bool canMove) {
  // A second call closes the open menu. This comes before the canSelectObject_ test, so the menu
  // can still be closed while opening is refused.
  if (settingsMenuB) {
    closeSettingsMenu(canMove);
    return;
  }
  if (!canSelectObject_ || !SettingsMenu) return;
  plat::GameObject& menu = plat::instantiate(*SettingsMenu, windowParent());
  settingsMenuB = &menu;
  plat::Ref<MainGameRuner> me(this);
  bindChild(&menu, "FriendListButtonMeni", me, [](MainGameRuner& h) { h.ShowFriendList(); });
  bindChild(&menu, "SettingsButttonMeni", me, [](MainGameRuner& h) { h.ShowMainSettings(); });
  if (plat::GameObject* alert = widgets::findChild(menu, "AlertImage"))
    alert->setActive(countFriendInvite > 0);
  setInputLocked(true);
  // Shows the back button with its earlier handlers dropped. It has to run before the add below,
  // or this menu's own handler would be dropped too.
  HideBackButton(false, true);
  if (backButton)
    if (auto* b = backButton->getComponent<plat::Button>())
      b->onClick.add([me, canMove] {
        // The handler holds a reference rather than a bare pointer, so a press after the hub is
        // gone does nothing.
        MainGameRuner* h = me.get();
        if (!h) return;
        h->closeSettingsMenu(canMove);
        h->HideBackButton(true, true);
        h->SettingsButtonGroupVisible(true);
      });
  SettingsButtonGroupVisible(false);
}

void MainGameRuner::ShowMainSettings() {
  if (!SettingsScreen) return;
  // A screen left from an earlier call is destroyed first, so repeated calls never stack two.
  destroyWindow(settingsScreenB);
  plat::GameObject& screen = plat::instantiate(*SettingsScreen, windowParent());
  settingsScreenB = &screen;
  plat::Ref<MainGameRuner> me(this);
  bindChild(&screen, "bLogout", me, [](MainGameRuner& h) { h.logOut(); });
  bindChild(&screen, "bBack", me, [](MainGameRuner& h) { h.CloseSettingsWindow(); });
  if (auto* s = screen.getComponent<SettingsSc>()) s->SetSettingsWindow(gameSettings);
  setInputLocked(true);
  // Passing false removes the menu but keeps the input lock just taken, which the screen needs
  // while it is open.
  closeSettingsMenu(false);
  HideBackButton(true, true);
  SettingsButtonGroupVisible(true);
}

void MainGameRuner::CloseSettingsWindow() {
  // With no screen open nothing is read or saved, so a repeated close is harmless.
  plat::GameObject* screen = settingsScreenB.get();
  if (!screen) return;
  // The controls are read before the window is destroyed, and SaveData runs after the assignment
  // so that it works from the new values. A screen without SettingsSc leaves gameSettings as it
  // was.
  if (auto* s = screen->getComponent<SettingsSc>()) gameSettings = s->GetSettingsWindow();
  destroyWindow(settingsScreenB);
  SaveData();
  alowRotateCam();
}

void MainGameRuner::ShowAlertOnSettings() {
  // Updates the badge on the settings button only; the menu sets its own when it opens.
  if (!settingsButton) return;
  if (plat::GameObject* alert = widgets::findChild(*settingsButton, "AlertImage"))
    alert->setActive(countFriendInvite > 0);
}
