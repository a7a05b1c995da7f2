#pragma once
// The friend list window: search players by name, see friends and requests with their level and
// status, and add, remove or accept. Every request goes through the hub controller to the server
// channel; the answers come back through the hub to ShowSerchResault. While the channel is broken
// nothing is sent and no row changes (the connection-error window is up).

#include <string>
#include <string_view>
#include <vector>

#include "game/hub/friend_row.h"
#include "platform/core/math.h"
#include "platform/scene/component.h"
#include "platform/ui/graphic.h"
#include "platform/ui/input_field.h"
#include "platform/ui/selectable.h"

class MainGameRuner;

class FriendListC : public plat::ComponentT<FriendListC> {
 public:
  static constexpr std::string_view kTypeName = "FriendListC";

  // Scene-configured widgets.
  plat::Ref<plat::GameObject> userInfo;
  plat::Ref<plat::Text> Fname, level, status;
  plat::Ref<plat::Button> addFriend, removeFriend, AcceptFriend, serchButton, backButton;
  plat::Ref<plat::InputField> serchFriendByName;
  plat::Ref<plat::GameObject> FriendList;  // the rows' container
  plat::Ref<plat::GameObject> FriendRow;   // the row template
  plat::Color SelectedColor{0.38f, 0.7f, 0.49f, 1};
  plat::Color NormalColor{1, 1, 1, 0.12f};

  plat::Ref<MainGameRuner> runner;
  std::string sLevel = "Level: ";
  std::string sStatus = "Status: ";
  std::string lastSelectedIdFriend;
  int lastSelectedRow = -1;
  std::vector<::FriendRow> friendRow;
  bool AddButtonClicked = false, RemoveButtonClicked = false, AcceptButtonClicked = false;
  bool SerchButtonClicked = false;  // a search is pending

  // Wires the controls and asks for the friend list.
  void OnStart();
  void update() override;
  // Removes the rows, then searches the typed name, or asks for the friend list when none is typed.
  // Nothing is sent while an earlier search is pending.
  void SerchFrind();
  void ShowSerchResault(const std::string& data);
  void ShowFriendsInLIst(const std::string& data);
  void SelectFriend(const plat::GameObject& rowObject);
  void AddFriendClick();
  void RemoveFriendClick();
  void AcceptFriendClick();

  unsigned frameHooks() const override { return kUpdate; }
  void visitFields(plat::FieldVisitor& v) override {
    v("userInfo", userInfo)("Fname", Fname)("level", level)("status", status)("addFriend", addFriend)(
        "removeFriend", removeFriend)("AcceptFriend", AcceptFriend)("serchButton", serchButton)(
        "backButton", backButton)("serchFriendByName", serchFriendByName)("FriendList", FriendList)(
        "FriendRow", FriendRow)("SelectedColor", SelectedColor)("NormalColor", NormalColor);
  }

 private:
  void removeRows();
  void showControls(bool add, bool remove, bool accept);
  // A row removed or accepted: its accept mark goes, and a request that waited for this player
  // leaves the settings button's count.
  void answered(::FriendRow& row, bool wasPending);
  void setStatusText(const std::string& shown);
  void colourRow(int index, plat::Color c);
  ::FriendRow* selected();
  // False while the channel is broken: the row must stay as the server has it.
  bool online() const;
  int submitHandler_ = 0;
};
