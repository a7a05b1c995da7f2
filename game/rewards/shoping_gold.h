#pragma once
// The gold shop behind the hub's safe: three tabs (gold packs, timed bonuses, weapons), a card per
// offer, the offer window with its conditions, and the purchases with gold. It is also what the
// hub asks about bonuses (their durations and pictures) and what the server channel answers with
// the number of invited friends.
//
// The shop sits on an object that stays active in the hub (the safe's camera is switched off while
// the garage view is on), so the hub can ask it about bonuses from its first frame.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/hub/shop_bonuses.h"
#include "game/hub/shop_station.h"
#include "game/profile/channel/channel_askers.h"
#include "game/rewards/shop_item.h"
#include "game/rewards/shop_item_prefab.h"
#include "platform/scene/component.h"
#include "platform/ui/selectable.h"

class MainGameRuner;

class ShopingGold : public plat::ComponentT<ShopingGold>,
                    public ShopStation,
                    public ShopBonuses,
                    public ShopAsker {
 public:
  static constexpr std::string_view kTypeName = "ShopingGold";

  // Scene-set templates and colours.
  plat::Ref<plat::GameObject> prefabShopItem, getMoreInfoOfItem, getMoreInfoOfItemRow, shopWindow,
      WarningPanel, warrningMessage, goldBarsButtons;
  plat::Color normalColor{0.3490566f, 0.3490566f, 0.3490566f, 1};
  plat::Color selectedColor{0.1981132f, 0.1981132f, 0.1981132f, 1};

  // State.
  plat::Ref<plat::GameObject> WarningPanelB;
  plat::Ref<plat::GameObject> shopWindowB;
  plat::Ref<plat::GameObject> canvas;
  // The offers from "ShopItems/", read on first use: content records, alive as long as the content.
  mutable std::vector<const ShopItem*> FloadShopItems;
  std::vector<plat::Ref<plat::GameObject>> loadedShopItems;
  plat::Ref<plat::GameObject> itemPosition;  // "shopItems"
  plat::Ref<plat::RectTransform> rt;         // the scrolling content around it
  int selectedButton = 0;                    // 0 gold, 1 bonus, 2 weapons
  std::vector<plat::Ref<plat::Button>> goldButton;
  plat::Ref<plat::GameObject> getMoreInfoOfItemB;
  std::vector<plat::Ref<plat::GameObject>> getMoreInfoOfItemRowB;
  plat::Ref<ShopItemPrefab> lastSelecteditem;
  bool showInviteButton = false;

  void visitFields(plat::FieldVisitor& v) override;
  void awake() override;

  // ShopStation.
  void OnStart() override;
  void OnStartGoOnBonus() override;
  void Quit() override;
  // ShopBonuses.
  std::optional<std::int32_t> bonusHours(const std::string& name) const override;
  const plat::Sprite* bonusImage(const std::string& name) const override;
  // ShopAsker: the number of invited friends of the asked level.
  void ShowInvitedUsers(const std::string& data) override;

  void onButtonClik(const std::string& tabName);
  void GetButtonInfoClicked(ShopItemPrefab& card);
  void checkIfCanBuyFreeItem();
  void WarningMassage(ShopItemPrefab& card);
  void WarningOKButton();
  void closrMoreInfo();

  const std::vector<const ShopItem*>& LoadShopItems() const;
  // The offer of that name, or nullptr.
  const ShopItem* findItem(std::string_view name) const;
  bool invoke(std::string_view method, std::string_view argument) override;

 private:
  void open(int tab);
  void setItemsOnCanvas();
  void colorTabs();
  void showWarning(const std::string& text);
  void refreshBuyButton();
  void buyWeapon();
  // The player record already holds what the offer gives, or it is the active bonus.
  bool owns(const ShopItem& item) const;
  MainGameRuner* hub() const;

  mutable bool loaded_ = false;
  bool askedFriends_ = false;
};
