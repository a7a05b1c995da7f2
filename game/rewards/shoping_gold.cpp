// ShopingGold: opening and closing, the tabs and the cards, the offer window and its conditions,
// the friends answer, and the purchases with gold.

#include "game/rewards/shoping_gold.h"

#include <algorithm>

#include "game/hub/main_game_runer.h"
#include "game/profile/calculate.h"
#include "game/profile/channel/save_data_c.h"
#include "game/profile/text_fields.h"
#include "game/rewards/shop_items_iap.h"
#include "game/ui/cancel_script.h"
#include "game/ui/custom_check_box.h"
#include "game/ui/guide_hook.h"
#include "game/ui/widget_tree.h"
#include "game/workshop/item_info_component.h"
#include "game/workshop/owned_item_names.h"
#include "platform/content/content.h"
#include "platform/core/log.h"
#include "platform/scene/world.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"

using T = TransportData::dataTrasport;

namespace {

// Runs the gold shop from opening to payment. Opening builds the window once and fills it with the
// cards of the selected tab, and a press on a card leads either to the offer window with its
// conditions or to the bonus confirmation. The selected tab, the pressed card and the open windows
// are kept as members, so each step works on what the step before left there. Gold is checked when
// the purchase is asked for and again when the confirmation is answered, because both can change
// in between. Closing destroys the windows and returns to the first tab.
constexpr float kCardPitch = 350;
constexpr plat::Color kConfirmTitle{0.8490566f, 0.8490566f, 0.8490566f, 1};

// Looked up by tag at each call, so no pointer to the channel is kept between uses. It gives
// nullptr when there is no tagged object or it has no SaveDataC, and the callers here test for
// that.
SaveDataC* channel() {
  plat::GameObject* main = plat::World::current().findWithTag("MainClass");
  return main ? main->getComponent<SaveDataC>() : nullptr;
}

plat::Button* buttonOf(plat::GameObject* root, std::string_view name) {
  return root ? widgets::findChildComponent<plat::Button>(*root, name) : nullptr;
}

// Does nothing when the root or the named button is missing, so a template without that button
// still opens, only without the action.
void onClick(plat::GameObject* root, std::string_view name, std::function<void()> action) {
  if (plat::Button* b = buttonOf(root, name)) b->onClick.add(std::move(action));
}

// Reads the component on the prefab itself, not on an instance. What buyWeapon writes through this
// pointer therefore lands on the prefab the card refers to.
itemInfoComponent* infoOf(const plat::Ref<plat::GameObject>& prefab) {
  return prefab ? prefab->getComponent<itemInfoComponent>() : nullptr;
}

}  // namespace

// The state members, such as the open windows and the loaded cards, are not listed here; open and
// the methods after it fill them at run time.
void ShopingGold::visitFields(plat::FieldVisitor& v) {
  v("prefabShopItem", prefabShopItem)("getMoreInfoOfItem", getMoreInfoOfItem)(
      "getMoreInfoOfItemRow", getMoreInfoOfItemRow)("shopWindow", shopWindow)("WarningPanel", WarningPanel)(
      "warrningMessage", warrningMessage)("goldBarsButtons", goldBarsButtons)("normalColor", normalColor)(
      "selectedColor", selectedColor);
}

// Registers the same object under both interfaces: one opens and closes the shop, the other
// answers questions about bonuses, which need no open window.
void ShopingGold::awake() {
  ShopStation::setCurrent(this, this);
  ShopBonuses::setCurrent(this, this);
}

// Asked for anew at each use and may be nullptr, so a method tests the result before it reads gold
// or bonuses.
MainGameRuner* ShopingGold::hub() const { return MainGameRuner::self(); }

// Const because the bonus queries need the list too; the list and its flag are mutable for that
// reason. The result refers to the member itself, not to a copy.
const std::vector<const ShopItem*>& ShopingGold::LoadShopItems() const {
  if (!loaded_) {
    if (plat::Content* content = plat::Content::of(plat::World::current())) {
      for (ShopItem* item : content->loadAll<ShopItem>("ShopItems/")) FloadShopItems.push_back(item);
      // Set only once the content was there. A call that comes too early returns an empty list and
      // the next call tries again, while a loaded but empty folder is not read twice.
      loaded_ = true;
    }
  }
  return FloadShopItems;
}

// A linear search by the record's name; with duplicate names the first loaded one wins. The first
// call also triggers the loading.
const ShopItem* ShopingGold::findItem(std::string_view name) const {
  for (const ShopItem* item : LoadShopItems())
    if (item->name() == name) return item;
  return nullptr;
}

// An unknown name and the name of a gun or part both give no value, so the caller can tell "not a
// bonus" from a bonus of zero hours.
std::optional<std::int32_t> ShopingGold::bonusHours(const std::string& name) const {
  const ShopItem* item = findItem(name);
  if (!item || item->type != ShopItem::Type::bonus) return std::nullopt;
  return item->timeinH;
}

const plat::Sprite* ShopingGold::bonusImage(const std::string& name) const {
  const ShopItem* item = findItem(name);
  return item && item->type == ShopItem::Type::bonus ? item->itemImage : nullptr;
}

// Opening and closing.

void ShopingGold::OnStart() { open(0); }

void ShopingGold::OnStartGoOnBonus() { open(1); }

// The tab numbers are 0 for gold, 1 for bonuses and 2 for weapons, the same order as kTabs in
// colorTabs. Nothing changes when the hub or the window template is missing.
void ShopingGold::open(int tab) {
  MainGameRuner* runner = hub();
  if (!runner || !shopWindow) return;
  // Stored before the branch below, since both setItemsOnCanvas and colorTabs read the tab from
  // this member.
  selectedButton = tab;
  if (shopWindowB) {  // already open: only the tab changes
    setItemsOnCanvas();
    colorTabs();
    return;
  }
  canvas = runner->safeCanvas();
  LoadShopItems();
  plat::GameObject& window = plat::instantiate(*shopWindow, canvas ? &canvas->transform() : nullptr);
  shopWindowB = &window;
  itemPosition = widgets::findChild(window, "shopItems");
  plat::GameObject* content = itemPosition ? itemPosition->parentObject() : nullptr;
  // The parent of "shopItems" is the element whose width setItemsOnCanvas adjusts. It may stay
  // empty, and then the cards are still made but no width is set.
  rt = content ? content->getComponent<plat::RectTransform>() : nullptr;
  goldButton.clear();
  for (std::string_view name : {"GoldShop", "Bonus", "Weapons"})
    if (plat::Button* b = buttonOf(&window, name)) {
      goldButton.emplace_back(b);
      // The handler holds a reference that it tests at the click, not a bare this, and carries its
      // own copy of the tab name.
      plat::Ref<ShopingGold> me = this;
      std::string tabName(name);
      b->onClick.add([me, tabName] {
        if (me) me->onButtonClik(tabName);
      });
    }
  // The window's "InviteFriend" sends nothing of its own: invitations go through the friends window.
  setItemsOnCanvas();
  colorTabs();
}

// Can be called with nothing open, because each reference is tested before its object is
// destroyed. The lists are cleared and the references reset so that the next open builds a new
// window instead of taking the "already open" path.
void ShopingGold::Quit() {
  plat::World& world = plat::World::current();
  for (auto& card : loadedShopItems)
    if (card) world.destroy(*card);
  loadedShopItems.clear();
  closrMoreInfo();
  if (WarningPanelB) world.destroy(*WarningPanelB);
  WarningPanelB.reset();
  if (shopWindowB) world.destroy(*shopWindowB);
  shopWindowB.reset();
  itemPosition.reset();
  rt.reset();
  goldButton.clear();
  selectedButton = 0;
}

// Tabs and cards.

void ShopingGold::onButtonClik(const std::string& tabName) {
  if (tabName == "GoldShop")
    selectedButton = 0;
  else if (tabName == "Weapons")
    selectedButton = 2;
  else if (tabName == "Bonus")
    selectedButton = 1;
  else
    return;
  if (GuideHook* guide = GuideHook::current()) guide->ShowNextGuideItem(tabName, true);
  setItemsOnCanvas();
  colorTabs();
}

// Goes by the name of the button's object, not by its place in goldButton, because a button the
// window lacks is left out of that list and would shift the later ones.
void ShopingGold::colorTabs() {
  static constexpr std::string_view kTabs[] = {"GoldShop", "Bonus", "Weapons"};
  for (auto& b : goldButton) {
    if (!b) continue;
    auto* image = b->object().getComponent<plat::Image>();
    if (!image) continue;
    // The clamp keeps the index inside kTabs whatever number the selection holds.
    bool selected = b->object().name() == kTabs[std::clamp(selectedButton, 0, 2)];
    image->color = selected ? selectedColor : normalColor;
  }
}

// Bonuses are looked up by the offer's name, guns and parts by the name of the offer's prefab,
// which is also the name buyWeapon records for a gun. Without a channel or a prefab the answer is
// false.
bool ShopingGold::owns(const ShopItem& item) const {
  if (item.type == ShopItem::Type::bonus) {
    MainGameRuner* runner = hub();
    return runner && runner->bonusBuyed(item.name());
  }
  SaveDataC* ch = channel();
  if (!ch || !item.itemPrefab) return false;
  const std::string& name = item.itemPrefab->name();
  if (item.type == ShopItem::Type::gun) return ch->uDat.FindRowOfGunGetClass(name) != nullptr;
  return ch->uDat.FindRowOfParts(name) != nullptr;
}

// Rebuilds the whole tab: the old cards go first, then the new ones are made from the current
// selection. It runs on a tab change and after a bonus is bought, so each card gets its owned
// state afresh.
void ShopingGold::setItemsOnCanvas() {
  plat::World& world = plat::World::current();
  for (auto& card : loadedShopItems)
    if (card) world.destroy(*card);
  loadedShopItems.clear();
  if (!itemPosition) return;
  int cards = 0;
  if (selectedButton == 0) {
    if (goldBarsButtons) {
      plat::GameObject& packs = plat::instantiate(*goldBarsButtons, &itemPosition->transform());
      loadedShopItems.emplace_back(&packs);
      // The pack buttons are wired by the ShopItemsIAP on the shop's own object; without that
      // component the packs appear but are not wired here.
      if (auto* iap = object().getComponent<ShopItemsIAP>()) iap->wireButtons(packs);
    }
  } else if (prefabShopItem) {
    for (const ShopItem* item : LoadShopItems()) {
      // Only the bonus and weapon tabs get here, so anything other than tab 1 means weapons.
      bool shown = selectedButton == 1 ? item->type == ShopItem::Type::bonus : item->isWeapon();
      if (!shown) continue;
      plat::GameObject& card = plat::instantiate(*prefabShopItem, &itemPosition->transform());
      // The position uses the count before it is raised, so the first three cards stand at x 0,
      // 350 and 700. Counting shown cards, not records, leaves no gap for offers of the other
      // kind.
      widgets::setLocalPosition(card, {kCardPitch * float(cards), 0, 0});
      ++cards;
      // Recorded before the component test below, so that even a card without ShopItemPrefab is
      // destroyed at the next rebuild.
      loadedShopItems.emplace_back(&card);
      auto* prefab = card.getComponent<ShopItemPrefab>();
      if (!prefab) continue;
      prefab->onStartSetItems(*item, owns(*item));
      plat::Ref<ShopingGold> me = this;
      // The card gets its own tested reference, since a tab change can destroy it separately from
      // the shop.
      plat::Ref<ShopItemPrefab> pressed = prefab;
      onClick(&card, "CurencyPack", [me, pressed] {
        if (me && pressed) me->GetButtonInfoClicked(*pressed);
      });
    }
  }
  if (rt) {
    plat::Vec2 size = rt->sizeDelta();
    // Three cards give 3 * 350 - 20 = 1030. With no counted cards the sum would be -20 and is held
    // at 0; the gold tab counts none. The height is kept.
    rt->setSizeDelta({std::max(0.f, kCardPitch * float(cards) - 20), size.y});
  }
}

// The offer window.

void ShopingGold::GetButtonInfoClicked(ShopItemPrefab& card) {
  MainGameRuner* runner = hub();
  if (!runner) return;
  lastSelecteditem = &card;
  const ShopItem* item = findItem(card.itemName);
  bool weapon = item && item->isWeapon();
  // Either source is enough: the mark on the card or the player's record.
  bool bought = card.SetItemBuyed() || (item && owns(*item));
  if ((card.price <= 0 || (weapon && selectedButton == 2)) && !bought && !getMoreInfoOfItemB) {
    if (!getMoreInfoOfItem) return;
    plat::GameObject& window = plat::instantiate(*getMoreInfoOfItem, canvas ? &canvas->transform() : nullptr);
    getMoreInfoOfItemB = &window;
    // A new window starts without a pending question; both flags are raised again below only if
    // one of its conditions is about friends.
    askedFriends_ = false;
    showInviteButton = false;
    if (plat::GameObject* invite = widgets::findChild(window, "InviteFriend")) invite->setActive(false);
    plat::GameObject* grid = widgets::findChild(window, "GridMy");
    for (achivedShopItem& condition : card.freeItem) {
      // Written into the card's own condition, not a copy, because refreshBuyButton and
      // checkIfCanBuyFreeItem read it there later.
      condition.achived = condition.checkifIsAchived(runner->playerLevel);
      if (grid && getMoreInfoOfItemRow) {
        plat::GameObject& row = plat::instantiate(*getMoreInfoOfItemRow, &grid->transform());
        getMoreInfoOfItemRowB.emplace_back(&row);
        if (auto* box = widgets::findChildComponent<CustomCheckBox>(row, "CustomCheckBox"))
          box->checkBox(condition.achived);
        if (auto* text = widgets::findChildComponent<plat::Text>(row, "RowText"))
          text->setText(condition.GetAhiveText());
      } else {
        // An empty entry keeps the row list in step with freeItem, since ShowInvitedUsers uses the
        // same index for both.
        getMoreInfoOfItemRowB.emplace_back();
      }
      // showInviteButton also serves as the "already handled" mark, so the server is asked once
      // per window, for the first friends condition found.
      if (condition.howToGetItem == achivedShopItem::HowToGetItem::friends_level && !showInviteButton) {
        showInviteButton = true;
        if (plat::GameObject* invite = widgets::findChild(window, "InviteFriend")) invite->setActive(true);
        if (SaveDataC* ch = channel()) {
          // Raised before the request goes out, because ShowInvitedUsers drops an answer that
          // comes while it is false.
          askedFriends_ = true;
          ch->SerchData(T::GetInvitedUserCountLevel,
                        std::to_string(Calculate::GetLevelFromXp(condition.level)), this);
        }
      }
    }
    if (itemInfoComponent* info = infoOf(card.itemPrefab)) {
      if (auto* image = widgets::findChildComponent<plat::Image>(window, "MainImage"))
        image->sprite = card.itemImage;
      if (auto* title = widgets::findChildComponent<plat::Text>(window, "secTitle"))
        title->setText(info->info.name);
      if (auto* text = widgets::findChildComponent<plat::Text>(window, "SecInfo"))
        text->setText(info->info.shortInfo);
    }
    plat::Ref<ShopingGold> me = this;
    onClick(&window, "BackButton", [me] {
      if (me) me->closrMoreInfo();
    });
    onClick(&window, "BuyB", [me] {
      if (me) me->checkIfCanBuyFreeItem();
    });
    // Comes after the loop so that it sees all the results. An offer without conditions leaves the
    // button enabled, since all_of over an empty list is true.
    refreshBuyButton();
  } else if (item && item->type == ShopItem::Type::bonus && card.price > 0) {
    // Asked without a name here, unlike in owns.
    if (runner->bonusBuyed())
      showWarning("Bonus purchased!");
    else
      WarningMassage(card);
  }
}

void ShopingGold::refreshBuyButton() {
  if (!getMoreInfoOfItemB || !lastSelecteditem) return;
  bool all = std::all_of(lastSelecteditem->freeItem.begin(), lastSelecteditem->freeItem.end(),
                         [](const achivedShopItem& c) { return c.achived; });
  if (plat::Button* buy = buttonOf(getMoreInfoOfItemB.get(), "BuyB")) buy->setInteractable(all);
}

// Takes the server's answer for the offer window that is open. It is dropped when no question is
// pending, the window or its card is gone, the text is no number, or the number is not positive.
// With "3", a condition for 2 friends becomes met and one for 5 stays as it was.
void ShopingGold::ShowInvitedUsers(const std::string& data) {
  if (!askedFriends_ || !getMoreInfoOfItemB || !lastSelecteditem) return;
  std::int32_t friends = 0;
  try {
    friends = textFields::parseInt32(data);
  } catch (const std::exception&) {
    return;
  }
  if (friends <= 0) return;
  auto& conditions = lastSelecteditem->freeItem;
  for (std::size_t i = 0; i < conditions.size(); ++i) {
    achivedShopItem& c = conditions[i];
    if (c.howToGetItem != achivedShopItem::HowToGetItem::friends_level || c.players > friends) continue;
    c.achived = true;
    if (i < getMoreInfoOfItemRowB.size() && getMoreInfoOfItemRowB[i])
      if (auto* box =
              widgets::findChildComponent<CustomCheckBox>(*getMoreInfoOfItemRowB[i], "CustomCheckBox"))
        box->checkBox(true);
  }
  // The answer may have met the last open condition, so the button is worked out again from all of
  // them.
  refreshBuyButton();
}

void ShopingGold::closrMoreInfo() {
  plat::World& world = plat::World::current();
  for (auto& row : getMoreInfoOfItemRowB)
    if (row) world.destroy(*row);
  getMoreInfoOfItemRowB.clear();
  if (getMoreInfoOfItemB) world.destroy(*getMoreInfoOfItemB);
  getMoreInfoOfItemB.reset();
  // An answer that arrives after the window has closed is ignored from here on.
  askedFriends_ = false;
}

void ShopingGold::showWarning(const std::string& text) {
  if (!WarningPanel) return;
  // At most one warning is kept: a new one replaces the one still showing, so WarningPanelB refers
  // to the latest.
  if (WarningPanelB) plat::World::current().destroy(*WarningPanelB);
  plat::GameObject& dialog = plat::instantiate(*WarningPanel, canvas ? &canvas->transform() : nullptr);
  WarningPanelB = &dialog;
  if (auto* cancel = dialog.getComponent<CancelScript>()) cancel->SetWarningMessageShort(text, [] {});
}

void ShopingGold::WarningOKButton() {
  if (WarningPanelB) plat::World::current().destroy(*WarningPanelB);
  WarningPanelB.reset();
}

// Purchases with gold.

void ShopingGold::checkIfCanBuyFreeItem() {
  MainGameRuner* runner = hub();
  if (!runner || !lastSelecteditem) return;
  ShopItemPrefab& card = *lastSelecteditem;
  bool all = std::all_of(card.freeItem.begin(), card.freeItem.end(),
                         [](const achivedShopItem& c) { return c.achived; });
  // Gold is tested before the conditions, so a shortage is told to the player even when a
  // condition is also unmet. An unmet condition alone ends the call without a message.
  if (runner->gold < card.price) {
    showWarning("Not enough gold!");
    return;
  }
  if (!all || !warrningMessage) return;
  plat::GameObject& dialog = plat::instantiate(*warrningMessage, canvas ? &canvas->transform() : nullptr);
  if (auto* cancel = dialog.getComponent<CancelScript>()) {
    cancel->setColor(kConfirmTitle);
    plat::Ref<ShopingGold> me = this;
    // Nothing is taken yet. The purchase happens in buyWeapon, when the dialog calls back.
    cancel->SetWarningMessage("Are you sure you want to buy item?", [me] {
      if (me) me->buyWeapon();
    });
  }
}

void ShopingGold::buyWeapon() {
  MainGameRuner* runner = hub();
  SaveDataC* ch = channel();
  if (!runner || !ch || !lastSelecteditem) return;
  ShopItemPrefab& card = *lastSelecteditem;
  itemInfoComponent* info = infoOf(card.itemPrefab);
  // Checked again at the answer: the gold may have gone, or the item come, while the dialog was open.
  const ShopItem* item = findItem(card.itemName);
  // All the tests stand before the first change, so a refused purchase leaves gold, card and
  // record as they were.
  if (!info || !item || runner->gold < card.price || card.SetItemBuyed() || owns(*item)) return;
  // The floor at 0 keeps a negative price from adding gold: with 500 gold, a price of 120 leaves
  // 380 and a price of -5 leaves 500.
  runner->gold -= std::max(0, card.price);
  runner->UpdateMoney();
  info->info.bought = true;
  card.SetItemBuyed(true);
  const std::string& name = card.itemPrefab->name();
  // Guns and parts live in separate lists of the record, and each list is saved with its own
  // request, so the call that adds and the call that saves must name the same kind.
  if (card.type == ShopItem::Type::gun) {
    ch->uDat.AddGun(name);
    ch->SaveData(T::AddGun);
  } else {
    ch->uDat.AddPart(ownedItemNames(info->info, name), true);
    ch->SaveData(T::AddParts);
  }
  // The gold taken goes to the server with the item, so a quit cannot keep both.
  runner->SaveMainDat();
  closrMoreInfo();
}

void ShopingGold::WarningMassage(ShopItemPrefab& card) {
  MainGameRuner* runner = hub();
  if (!runner) return;
  if (runner->gold < card.price || runner->bonusBuyed(card.itemName)) {
    showWarning("Not enough gold!");
    return;
  }
  if (!warrningMessage) return;
  plat::GameObject& dialog = plat::instantiate(*warrningMessage, canvas ? &canvas->transform() : nullptr);
  auto* cancel = dialog.getComponent<CancelScript>();
  if (!cancel) return;
  plat::Ref<ShopingGold> me = this;
  // Name and price are copied because the answer may come after the card has been destroyed by a
  // tab change.
  std::string name = card.itemName;
  std::int32_t price = card.price;
  cancel->SetWarningMessage("Are you sure you want to buy bonus?", [me, name, price] {
    MainGameRuner* runner = me ? me->hub() : nullptr;
    // The gold may have gone, or a bonus come, while the dialog was open.
    if (!runner || runner->gold < price || runner->bonusBuyed()) return;
    if (!runner->lastBuyedBonus(name)) return;  // no bonus of that name: no gold taken
    // Runs after the bonus is recorded, so the rebuilt cards ask owns with the new state.
    me->setItemsOnCanvas();
    runner->gold -= price;
    runner->UpdateMoney();
    runner->UpdateBonus();
    runner->SaveMainDat();
  });
}

// Calls a method by its name, with the spelling used here. Only onButtonClik uses the argument,
// and false tells the caller that the name is not handled.
bool ShopingGold::invoke(std::string_view method, std::string_view argument) {
  if (method == "OnStart")
    OnStart();
  else if (method == "OnStartGoOnBonus")
    OnStartGoOnBonus();
  else if (method == "Quit")
    Quit();
  else if (method == "onButtonClik")
    onButtonClik(std::string(argument));
  else if (method == "closrMoreInfo")
    closrMoreInfo();
  else if (method == "WarningOKButton")
    WarningOKButton();
  else
    return false;
  return true;
}
