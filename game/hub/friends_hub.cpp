// MainGameRuner: the friend list window and its traffic through the server channel, the pending
// requests' alert on the settings button, and the invited-user window.

#include "game/hub/friend_list_c.h"
#include "game/hub/main_game_runer.h"
#include "game/profile/channel/save_data_c.h"
#include "game/profile/text_fields.h"
#include "game/ui/widget_tree.h"
#include "platform/scene/world.h"
#include "platform/ui/selectable.h"

using T = TransportData::dataTrasport;

namespace {

// The reference is reset even when the object has already gone, so the field reads empty at once
// and a new window can take its place.
void destroyWindow(plat::Ref<plat::GameObject>& window) {
  if (plat::GameObject* w = window.get()) plat::destroy(*w);
  window.reset();
}

void setChildActive(plat::GameObject& root, std::string_view child, bool active) {
  if (plat::GameObject* o = widgets::findChild(root, child)) o->setActive(active);
}

}  // namespace

// A missing channel counts as broken, so callers need one test for both cases.
bool MainGameRuner::channelBroken() const {
  SaveDataC* ch = channel();
  return !ch || ch->ConnectionErrorStop;
}

void MainGameRuner::ShowFriendList() {
  if (!FriendListWindow) return;
  // An earlier list goes first, so answers from the server reach the newest window and two never
  // stand together.
  destroyWindow(friendListB);
  plat::GameObject& window = plat::instantiate(*FriendListWindow, windowParent());
  friendListB = &window;
  closeSettingsMenu(false);
  if (auto* list = window.getComponent<FriendListC>()) {
    // The runner must be set before OnStart, which already asks for the friend list through the
    // hub.
    list->runner = this;
    list->OnStart();
  }
  HideBackButton(true, true);
  SettingsButtonGroupVisible(true);
}

void MainGameRuner::CloseFriendsList() {
  destroyWindow(friendListB);
  destroyWindow(settingsScreenB);
  alowRotateCam();
}

// Serves both directions. With retun false, data is the request and goes out with this hub passed
// along; with retun true, data is the answer and goes to the open list. An answer that comes after
// the window has closed is dropped.
void MainGameRuner::ShowFriends(const std::string& data, bool retun) {
  if (!retun) {
    if (SaveDataC* ch = channel()) ch->SerchData(T::frinedListPrint, data, this);
    return;
  }
  if (auto* list = friendListB ? friendListB->getComponent<FriendListC>() : nullptr)
    list->ShowSerchResault(data);
}

// Works in the same two directions as ShowFriends: name is the typed name on the way out and the
// server's answer on the way back.
void MainGameRuner::SerchFriends(const std::string& name, bool retun) {
  if (!retun) {
    if (SaveDataC* ch = channel()) ch->SerchData(T::SerchFriendList, name, this);
    return;
  }
  if (auto* list = friendListB ? friendListB->getComponent<FriendListC>() : nullptr)
    list->ShowSerchResault(name);
}

void MainGameRuner::AddFriend(const std::string& Id) {
  if (SaveDataC* ch = channel()) ch->SaveData(T::AddFrined, Id);
}

void MainGameRuner::RemoveFriend(const std::string& Id) {
  if (SaveDataC* ch = channel()) ch->DeleteData(T::RemoveFriend, Id);
}

void MainGameRuner::AcceptFriend(const std::string& data) {
  if (SaveDataC* ch = channel()) ch->UpdateData(T::AcceptFriendReq, data);
}

// With showData false this only sends the question; with showData true, data is the answer and
// sets the count. "3" gives 3, while "-2" or text that is no number gives 0.
void MainGameRuner::CheckFriendInvites(bool showData, const std::string& data) {
  if (!showData) {
    if (SaveDataC* ch = channel()) ch->SerchData(T::checkFriendInvites, "", this);
    return;
  }
  std::int32_t count = 0;
  try {
    count = textFields::parseInt32(data);
  } catch (const std::exception&) {
    count = 0;  // anything but a count means none waiting
  }
  countFriendInvite = count > 0 ? count : 0;
  ShowAlertOnSettings();
}

// Empty data opens nothing. "-1" puts the id held in friendInvitedIds in its place, and sends that
// id both as the inviter and as a friend to add. Other text is taken as the inviter's id as it
// stands.
void MainGameRuner::checkInvitedUser(const std::string& data) {
  if (data.empty()) return;
  std::string inviter = data;
  if (data == "-1") {
    inviter.clear();
    if (!friendInvitedIds.empty()) {
      if (SaveDataC* ch = channel()) {
        ch->UpdateData(T::UpdateInvitedUser, friendInvitedIds);
        ch->SaveData(T::AddFrined, friendInvitedIds);
      }
      inviter = friendInvitedIds;
    }
  }
  ShowinvitedUserWindow(1, inviter);
}

void MainGameRuner::ShowinvitedUserWindow(int type, const std::string& datinv) {
  if (!InvitedUserWindow) return;
  destroyWindow(invitedUserWindowB);
  plat::GameObject& window = plat::instantiate(*InvitedUserWindow, windowParent());
  invitedUserWindowB = &window;
  setInputLocked(true);
  auto* text = widgets::findChildComponent<plat::Text>(window, "Text");
  // Type 1 blanks the text and asks for the name behind the id, which printUsername can fill in
  // later. Other types show the fixed warning and send nothing.
  if (type == 1) {
    setChildActive(window, "TitleText", true);
    setChildActive(window, "WarningText", false);
    if (text) text->setText("");
    if (SaveDataC* ch = channel()) ch->SerchData(T::findUserNaFromId, datinv, this);
  } else {
    setChildActive(window, "TitleText", false);
    setChildActive(window, "WarningText", true);
    if (text) text->setText("This is you!");
  }
  if (auto* ok = widgets::findChildComponent<plat::Button>(window, "OkButton")) {
    // Handlers already on the button are dropped, so a tap runs only the close below.
    ok->onClick.removeAll();
    // The handler holds a Ref instead of a bare pointer, so a tap after the hub has gone does
    // nothing.
    ok->onClick.add([me = plat::Ref<MainGameRuner>(this)] {
      MainGameRuner* h = me.get();
      if (!h) return;
      destroyWindow(h->invitedUserWindowB);
      h->alowRotateCam();
    });
  }
}

void MainGameRuner::printUsername(const std::string& name) {
  plat::GameObject* window = invitedUserWindowB.get();
  // The window may be closed before the name arrives; the name is then dropped.
  if (!window) return;
  // A name from the server is shown as it is, never read as markup or a pattern.
  if (auto* text = widgets::findChildComponent<plat::Text>(*window, "Text")) text->setText(name);
}
