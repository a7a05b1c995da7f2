/*
 * Runs the hub's friend window: it asks the hub for the friend list or a search, turns the
 * answering text into rows, and offers add, remove or accept for the tapped row. Requests go out
 * through runner and answers come in through ShowFriendsInLIst. A row object's name is its index
 * in friendRow, which is why rows are removed all together and not singly. Add, remove and accept
 * change the panel and the stored row at once, without waiting for a reply.
 */
#include "game/hub/friend_list_c.h"

#include <exception>

#include "game/hub/main_game_runer.h"
#include "game/profile/calculate.h"
#include "game/profile/text_fields.h"
#include "game/ui/widget_tree.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/input/screen_keyboard.h"
#include "platform/scene/world.h"

namespace {

// Clearing first leaves one handler however often a button is wired, which matters because
// SelectFriend wires its three buttons at each selection.
void onClickOnly(plat::Button* button, std::function<void()> action) {
  if (!button) return;
  button->onClick.removeAll();
  button->onClick.add(std::move(action));
}

void showButton(plat::Button* button, bool shown) {
  if (button) button->object().setActive(shown);
}

}  // namespace

void FriendListC::OnStart() {
  plat::Ref<FriendListC> me(this);
  onClickOnly(backButton.get(), [me] {
    if (FriendListC* l = me.get())
      if (MainGameRuner* r = l->runner.get()) r->CloseFriendsList();
  });
  if (userInfo) userInfo->setActive(false);
  onClickOnly(serchButton.get(), [me] {
    if (FriendListC* l = me.get()) l->SerchFrind();
  });
  if (serchFriendByName) {
    // Drops the handler of an earlier OnStart, so that one submit does not start two searches.
    if (submitHandler_) serchFriendByName->onSubmit.remove(submitHandler_);
    submitHandler_ = serchFriendByName->onSubmit.add([me](const std::string&) {
      if (FriendListC* l = me.get()) l->SerchFrind();
    });
  }
  if (MainGameRuner* r = runner.get()) r->ShowFriends("", false);
  // Invitations from this window are not offered; its control answers a tap with nothing.
  if (auto* invite = widgets::findChildComponent<plat::Button>(object(), "InviteFriend"))
    onClickOnly(invite, [] {});
}

void FriendListC::update() {
  // The search field ends its own edit with the keyboard's done (onSubmit); Return on a desktop
  // keyboard searches whether or not the field is being edited.
  if (plat::Input::getKeyDown(plat::Key::Return) && !(serchFriendByName && serchFriendByName->isFocused()))
    SerchFrind();
}

// Clears the selection along with the rows, since an old index could point at a different friend
// once new rows arrive.
void FriendListC::removeRows() {
  for (auto it = friendRow.rbegin(); it != friendRow.rend(); ++it)
    if (plat::GameObject* o = it->row.get()) plat::destroy(*o);
  friendRow.clear();
  lastSelectedRow = -1;
  lastSelectedIdFriend.clear();
  // The panel spoke of a row that is gone; its controls must not act on it.
  if (userInfo) userInfo->setActive(false);
}

void FriendListC::SerchFrind() {
  removeRows();
  // While a search waits for its answer no second one is sent. The rows have already been removed
  // by then, so the list stays empty until the answer comes.
  if (SerchButtonClicked) return;
  MainGameRuner* r = runner.get();
  if (!r) return;
  std::string name = serchFriendByName ? serchFriendByName->text() : "";
  if (!name.empty()) {
    r->SerchFriends(name, false);
  } else {
    r->ShowFriends("", false);
  }
  SerchButtonClicked = true;
}

void FriendListC::ShowSerchResault(const std::string& data) { ShowFriendsInLIst(data); }

void FriendListC::ShowFriendsInLIst(const std::string& data) {
  // Cleared before the empty test, so an answer without rows also allows the next search.
  SerchButtonClicked = false;
  if (data.empty() || !FriendRow) return;
  plat::Transform* parent = FriendList ? &FriendList->transform() : nullptr;
  plat::Ref<FriendListC> me(this);
  try {
    for (const std::string& text : textFields::split(data, textFields::kRowSeparator)) {
      // Inside this class the plain name FriendRow is the row template object, so the row type
      // needs its leading "::".
      std::vector<std::string> fields = textFields::split(text, textFields::kFieldSeparator);
      ::FriendRow row = ::FriendRow::fromFields(fields);
      plat::GameObject& o = plat::instantiate(*FriendRow, parent);
      // The name is the index this row is about to get: with three rows present the new one is
      // called "3". SelectFriend reads it back, so it must be set before push_back makes the list
      // longer.
      o.setName(std::to_string(friendRow.size()));
      if (auto* b = o.getComponent<plat::Button>()) {
        b->onClick.removeAll();
        b->onClick.add([me, obj = plat::Ref<plat::GameObject>(&o)] {
          if (FriendListC* l = me.get())
            if (plat::GameObject* tapped = obj.get()) l->SelectFriend(*tapped);
        });
      }
      if (auto* name = widgets::findChildComponent<plat::Text>(o, "Text")) name->setText(row.Name);
      if (plat::GameObject* img = widgets::findChild(o, "AcceptImg"))
        img->setActive(fields[5] == "1" && fields[3] == "0");
      if (auto* image = o.getComponent<plat::Image>()) image->color = NormalColor;
      row.row = &o;
      friendRow.push_back(std::move(row));
    }
  } catch (const std::exception& e) {
    // A row that does not read ends the list there; the rows before it stay.
    plat::Log::error(std::string("friend list: a row does not read: ") + e.what());
  }
}

void FriendListC::colourRow(int index, plat::Color c) {
  // An index of -1, meaning no selection, is accepted and does nothing, so callers need not test
  // for it.
  if (index < 0 || std::size_t(index) >= friendRow.size()) return;
  if (plat::GameObject* o = friendRow[std::size_t(index)].row.get())
    if (auto* image = o->getComponent<plat::Image>()) image->color = c;
}

::FriendRow* FriendListC::selected() {
  // The pointer leads into the vector, so it must not be kept across a call that adds or removes
  // rows.
  if (lastSelectedRow < 0 || std::size_t(lastSelectedRow) >= friendRow.size()) return nullptr;
  return &friendRow[std::size_t(lastSelectedRow)];
}

void FriendListC::showControls(bool add, bool remove, bool accept) {
  showButton(addFriend.get(), add);
  showButton(removeFriend.get(), remove);
  showButton(AcceptFriend.get(), accept);
}

void FriendListC::setStatusText(const std::string& shown) {
  // An empty status clears the label completely, without leaving the prefix behind.
  if (status) status->setText(shown.empty() ? "" : sStatus + shown);
}

void FriendListC::SelectFriend(const plat::GameObject& rowObject) {
  // The old row loses its highlight before lastSelectedRow is replaced; afterwards its index would
  // be lost.
  colourRow(lastSelectedRow, NormalColor);
  int index = -1;
  try {
    index = textFields::parseInt32(rowObject.name());
  } catch (const std::exception&) {
    return;
  }
  if (index < 0 || std::size_t(index) >= friendRow.size()) return;
  colourRow(index, SelectedColor);
  const ::FriendRow& row = friendRow[std::size_t(index)];
  if (userInfo) userInfo->setActive(true);
  if (Fname) Fname->setText(row.Name);
  std::string shown = row.PrintStatus();
  setStatusText(shown);
  if (level) level->setText(sLevel + std::to_string(Calculate::calculateLevel(row.Level)));
  lastSelectedRow = index;
  lastSelectedIdFriend = row.ID;
  // The status decides which buttons show: none offers add, a "Requested" with sendFrom "1" offers
  // both accept and remove, and anything else offers remove alone.
  if (shown.empty()) {
    showControls(true, false, false);
  } else if (row.sendFrom == "1" && shown == "Requested") {
    showControls(false, true, true);
  } else {
    showControls(false, true, false);
  }
  plat::Ref<FriendListC> me(this);
  onClickOnly(addFriend.get(), [me] {
    if (FriendListC* l = me.get()) l->AddFriendClick();
  });
  onClickOnly(removeFriend.get(), [me] {
    if (FriendListC* l = me.get()) l->RemoveFriendClick();
  });
  onClickOnly(AcceptFriend.get(), [me] {
    if (FriendListC* l = me.get()) l->AcceptFriendClick();
  });
  // The flags hold for one selection. Without this reset, having added one friend would block
  // adding the next.
  AddButtonClicked = RemoveButtonClicked = AcceptButtonClicked = SerchButtonClicked = false;
}

// Also proves that runner is set, which the three click methods rely on when they use it without a
// test of their own.
bool FriendListC::online() const {
  MainGameRuner* r = runner.get();
  return r && !r->channelBroken();
}

void FriendListC::AddFriendClick() {
  ::FriendRow* row = selected();
  if (AddButtonClicked || !row || !online()) return;
  // Stays set until a row is selected, so a second tap sends no second request.
  AddButtonClicked = true;
  runner->AddFriend(row->ID);
  showControls(false, true, false);
  setStatusText("Requested");
  // The stored row takes the new state as well, because selecting it again builds the panel from
  // these fields.
  row->Status = 1;
  row->Acepted = 0;
  row->sendFrom = "0";
}

// Shared end of remove and accept. The row's mark is hidden in either case, but the invitation
// count drops only for a request that was waiting, and not below zero; the alert is then refreshed
// from the new count.
void FriendListC::answered(::FriendRow& row, bool wasPending) {
  if (plat::GameObject* o = row.row.get())
    if (plat::GameObject* img = widgets::findChild(*o, "AcceptImg")) img->setActive(false);
  if (wasPending) {
    if (runner->countFriendInvite > 0) --runner->countFriendInvite;
    runner->ShowAlertOnSettings();
  }
}

void FriendListC::RemoveFriendClick() {
  ::FriendRow* row = selected();
  if (RemoveButtonClicked || !row || !online()) return;
  RemoveButtonClicked = true;
  // Only a request waiting for this player was counted in the settings button's alert.
  bool wasPending = row->Status == 1 && row->waitsForThisPlayer();
  runner->RemoveFriend(row->ID);
  showControls(true, false, false);
  setStatusText("Removed");
  // These fields change only after wasPending has been read from the row; resetting them earlier
  // would lose the answer and leave the count too high.
  row->Status = 0;
  row->Acepted = 0;
  row->sendFrom = "0";
  answered(*row, wasPending);
}

void FriendListC::AcceptFriendClick() {
  ::FriendRow* row = selected();
  if (AcceptButtonClicked || !row || !online()) return;
  AcceptButtonClicked = true;
  // Taken before Acepted changes below, so it describes the request as it stood when the player
  // tapped.
  bool wasPending = row->Status == 1 && row->waitsForThisPlayer();
  runner->AcceptFriend(row->ID);
  showControls(false, true, false);
  setStatusText("Accepted");
  // Only this field changes; Status and sendFrom keep the values of the original request.
  row->Acepted = 1;
  answered(*row, wasPending);
}
