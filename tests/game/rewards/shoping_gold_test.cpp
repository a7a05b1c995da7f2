// The gold shop in the hub against the real server: its tabs and cards, the board's bonus button,
// timed bonuses bought with gold (their countdown in the hub and their half again on a won
// mission), free and priced weapons by level, and a free rifle by invited friends (request 42)
// with the friends made by other devices through the server.

#include <array>

#include "game/mission/mission_rewards.h"
#include "game/profile/formater.h"
#include "game/profile/static_value.h"
#include "game/profile/time_format.h"
#include "game/ui/custom_check_box.h"
#include "game/ui/widget_tree.h"
#include "tests/game/rewards/shop_fixture.h"

using namespace shop_testing;

namespace {

std::vector<std::string> names(const std::vector<ShopItemPrefab*>& cards) {
  std::vector<std::string> out;
  for (auto* c : cards) out.push_back(c->itemName);
  return out;
}

// The parts and rifles rows of the server's snapshot that name an item.
bool serverHolds(const std::string& rows, const std::string& item) {
  return rows.find(item) != std::string::npos;
}

}  // namespace

TEST_F(ShopTest, TheThreeTabsShowThePacksTheBonusesAndTheWeapons) {
  enterHub();
  openShop();
  ASSERT_NE(window(), nullptr);
  EXPECT_EQ(shop->selectedButton, 0);
  // The gold tab: only the pack buttons, one per product, with their titles and prices.
  ASSERT_EQ(shop->loadedShopItems.size(), 1u);
  plat::GameObject* packs = shop->loadedShopItems[0].get();
  EXPECT_EQ(packs->name(), "GoldPackButtons(Clone)");
  EXPECT_EQ(textOf(widgets::findChild(*packs, "gold_550"), "Title"), "550 Gold");
  EXPECT_EQ(textOf(widgets::findChild(*packs, "gold_550"), "Price"), "EUR 4,99");
  EXPECT_TRUE(cards().empty());

  tapTab("Bonus");
  EXPECT_EQ(shop->selectedButton, 1);
  EXPECT_EQ(names(cards()), (std::vector<std::string>{"Bonus1h", "Bonus24h", "Bonus6h"}));
  EXPECT_EQ(textOf(&card("Bonus6h")->object(), "Price"), "120");
  EXPECT_EQ(textOf(&card("Bonus6h")->object(), "Award"), TimeFormat::calculateTimeToStrTwoDigits(6, true));
  EXPECT_EQ(shop->rt->sizeDelta().x, 350 * 3 - 20);

  tapTab("Weapons");
  EXPECT_EQ(shop->selectedButton, 2);
  EXPECT_EQ(names(cards()), (std::vector<std::string>{"AKFriends", "APRounds", "GiftScope", "M200Offer"}));
  EXPECT_EQ(textOf(&card("GiftScope")->object(), "Price"), "FREE");
  EXPECT_EQ(textOf(&card("M200Offer")->object(), "Price"), "400");
  EXPECT_EQ(textOf(&card("M200Offer")->object(), "Title"), "M200");
  EXPECT_TRUE(widgets::findChild(card("M200Offer")->object(), "BorderGuns")->activeSelf());
  EXPECT_FALSE(widgets::findChild(card("M200Offer")->object(), "CoinImage")->activeSelf());
  EXPECT_EQ(shop->rt->sizeDelta().x, 350 * 4 - 20);

  // The pressed tab is coloured as selected, the others as normal.
  for (auto& b : shop->goldButton) {
    plat::Color c = b->object().getComponent<plat::Image>()->color;
    EXPECT_EQ(c.r, b->object().name() == "Weapons" ? shop->selectedColor.r : shop->normalColor.r)
        << b->object().name();
  }
  tapTab("GoldShop");
  EXPECT_EQ(shop->selectedButton, 0);
  EXPECT_TRUE(cards().empty());
  EXPECT_EQ(guide.told, (std::vector<std::string>{"Safe", "Bonus", "Weapons", "GoldShop"}));

  // Back closes the shop and returns it to the gold tab.
  CameraControlMain::self()->goBackOnCamera();
  engine.step();
  EXPECT_EQ(window(), nullptr);
  EXPECT_EQ(find("MainCanvas/SafeScreenArea/ShopWindow(Clone)"), nullptr);
  EXPECT_EQ(shop->selectedButton, 0);
}

TEST_F(ShopTest, TheBoardsBonusButtonOpensTheShopOnItsBonusTab) {
  enterHub();
  ASSERT_TRUE(CameraControlMain::self()->handleHit("Table"));
  engine.step();
  hub().OpenSefOnBonus();  // what the board panel's "BonusButton" asks of the hub
  engine.step();
  ASSERT_NE(window(), nullptr);
  EXPECT_EQ(shop->selectedButton, 1);
  EXPECT_EQ(cards().size(), 3u);
  EXPECT_EQ(CameraControlMain::self()->getOpenStation(), "Safe");
  EXPECT_TRUE(find("Safe/SafeCam")->activeSelf());
  EXPECT_EQ(board->closed, 1);
}

TEST_F(ShopTest, ABonusBoughtWithGoldCountsDownInTheHubAndPaysHalfAgainOnTheNextWonMission) {
  enterHub();
  ASSERT_EQ(hub().gold, 100);
  openShop();
  tapTab("Bonus");
  // More than the player has: nothing is taken.
  tapCard("Bonus24h");
  EXPECT_EQ(dialogText("OneButtonDialog"), "Not enough gold!");
  tap(widgets::findChild(*dialog("OneButtonDialog"), "OK"));
  EXPECT_EQ(hub().gold, 100);
  EXPECT_FALSE(hub().bonusBuyed());

  tapCard("Bonus1h");
  EXPECT_EQ(dialogText("ConfirmDialog"), "Are you sure you want to buy bonus?");
  tap(widgets::findChild(*dialog("ConfirmDialog"), "Yes"));
  EXPECT_EQ(hub().gold, 70);
  EXPECT_EQ(hub().buyedBonus[0], "Bonus1h");
  EXPECT_EQ(hub().buyedBonus[2], "1");
  EXPECT_EQ(textOf(&card("Bonus1h")->object(), "Price"), "PURCHASED");
  plat::GameObject* icon = find("MainCanvas/SafeScreenArea/TopRow/Bonus");
  EXPECT_TRUE(icon->activeSelf());
  EXPECT_EQ(textOf(icon, "TimeText"), TimeFormat::calculateTimeToStrTwoDigits(3600, false));
  ASSERT_TRUE(settle());
  std::string rows = serverRows();
  EXPECT_EQ(playerColumn(rows, kGold), "70");
  EXPECT_EQ(playerColumn(rows, kBonusName), "Bonus1h");

  // While it runs, any other bonus answers that one is bought, and takes nothing.
  tapCard("Bonus6h");
  EXPECT_EQ(dialogText("OneButtonDialog"), "Bonus purchased!");
  EXPECT_EQ(hub().gold, 70);

  // Its countdown in the hub, every 5 s.
  engine.wallClock().advance(std::chrono::minutes(20));
  engine.runFor(5.1);
  EXPECT_EQ(textOf(icon, "TimeText"), TimeFormat::calculateTimeToStrTwoDigits(3600 - 20 * 60 - 5, false));

  // The next mission carries it: its won window pays money and points half again.
  CameraControlMain::self()->goBackOnCamera();
  hub().selectedGun = hub().loadGun.front();
  hub().loadGun.front()->scopeOnGun = hub().loadScope.front();
  ASSERT_TRUE(hub().PlayMission(nullptr, "Mountain"));
  EXPECT_TRUE(StaticValue::bonusBuyed);
  EXPECT_EQ(missionRewards::wonMoney(1500, 0, StaticValue::bonusBuyed), 2250);
  EXPECT_EQ(missionRewards::wonXp(120, StaticValue::bonusBuyed), 180);
  EXPECT_EQ(missionRewards::wonMoney(1500, 0, false), 1500);
}

TEST_F(ShopTest, AFreeScopeByLevelIsGivenOnceTheLevelIsReachedAndSavedOnTheServer) {
  enterHub();  // level 1
  openShop();
  tapTab("Weapons");
  tapCard("GiftScope");
  plat::GameObject* offer = shop->getMoreInfoOfItemB.get();
  ASSERT_NE(offer, nullptr);
  ASSERT_EQ(shop->getMoreInfoOfItemRowB.size(), 1u);
  plat::GameObject* row = shop->getMoreInfoOfItemRowB[0].get();
  EXPECT_EQ(textOf(row, "RowText"), "You need to be at least level 2");
  EXPECT_FALSE(widgets::findChildComponent<CustomCheckBox>(*row, "CustomCheckBox")->checkBox());
  EXPECT_EQ(textOf(offer, "secTitle"), "Gift 2-8x");
  EXPECT_FALSE(widgets::findChild(*offer, "InviteFriend")->activeSelf());
  auto* buy = widgets::findChildComponent<plat::Button>(*offer, "BuyB");
  EXPECT_FALSE(buy->interactable());
  tap(&buy->object());
  EXPECT_EQ(dialog("ConfirmDialog"), nullptr);
  tap(widgets::findChild(*offer, "BackButton"));
  EXPECT_EQ(shop->getMoreInfoOfItemB.get(), nullptr);

  hub().playerLevel = 2;
  tapCard("GiftScope");
  offer = shop->getMoreInfoOfItemB.get();
  EXPECT_TRUE(widgets::findChildComponent<CustomCheckBox>(*shop->getMoreInfoOfItemRowB[0], "CustomCheckBox")
                  ->checkBox());
  buy = widgets::findChildComponent<plat::Button>(*offer, "BuyB");
  ASSERT_TRUE(buy->interactable());
  tap(&buy->object());
  EXPECT_EQ(dialogText("ConfirmDialog"), "Are you sure you want to buy item?");
  tap(widgets::findChild(*dialog("ConfirmDialog"), "Yes"));
  EXPECT_EQ(shop->getMoreInfoOfItemB.get(), nullptr);
  EXPECT_EQ(hub().gold, 100);
  EXPECT_EQ(textOf(&card("GiftScope")->object(), "Price"), "PURCHASED");
  ASSERT_NE(channel->uDat.FindRowOfParts("ScopeGift"), nullptr);
  ASSERT_TRUE(settle());
  EXPECT_TRUE(serverHolds(serverRows(), "ScopeGift"));
  EXPECT_GT(channel->uDat.FindRowOfParts("ScopeGift")->partsId, 0) << "the server's number came back";

  // Owned: the card stays purchased and opens nothing, in this visit and the next.
  tapCard("GiftScope");
  EXPECT_EQ(shop->getMoreInfoOfItemB.get(), nullptr);
  CameraControlMain::self()->goBackOnCamera();
  engine.runFor(0.6);
  openShop();
  tapTab("Weapons");
  EXPECT_EQ(textOf(&card("GiftScope")->object(), "Price"), "PURCHASED");
}

TEST_F(ShopTest, APricedRifleNeedsItsLevelAndEnoughGold) {
  struct Case {
    int level;
    int gold;
    bool buyable;
    const char* warning;
  } cases[] = {{4, 500, false, "<none>"},
               {4, 100, false, "Not enough gold!"},
               {5, 100, true, "Not enough gold!"},
               {5, 500, true, "<none>"}};
  enterHub();
  openShop();
  tapTab("Weapons");
  for (const Case& c : cases) {
    hub().playerLevel = c.level;
    hub().gold = c.gold;
    tapCard("M200Offer");
    plat::GameObject* offer = shop->getMoreInfoOfItemB.get();
    ASSERT_NE(offer, nullptr);
    auto* buy = widgets::findChildComponent<plat::Button>(*offer, "BuyB");
    EXPECT_EQ(buy->interactable(), c.buyable) << c.level;
    shop->checkIfCanBuyFreeItem();  // what "BuyB" runs when it can be pressed
    engine.step();
    EXPECT_EQ(dialogText("OneButtonDialog"), c.warning) << c.level << " " << c.gold;
    if (plat::GameObject* d = dialog("OneButtonDialog")) tap(widgets::findChild(*d, "OK"));
    EXPECT_EQ(dialog("ConfirmDialog") != nullptr, c.buyable && c.gold >= 400) << c.level << " " << c.gold;
    if (plat::GameObject* d = dialog("ConfirmDialog")) tap(widgets::findChild(*d, "No"));
    EXPECT_EQ(hub().gold, c.gold) << "nothing taken before yes";
    shop->closrMoreInfo();
    engine.step();
  }
  // Yes buys it: the gold and the rifle reach the server together.
  tapCard("M200Offer");
  shop->checkIfCanBuyFreeItem();
  engine.step();
  tap(widgets::findChild(*dialog("ConfirmDialog"), "Yes"));
  EXPECT_EQ(hub().gold, 100);
  EXPECT_TRUE(hub().findSelectedGun("M200")->info.bought);
  ASSERT_TRUE(settle());
  std::string rows = serverRows();
  EXPECT_EQ(playerColumn(rows, kGold), "100");
  EXPECT_TRUE(serverHolds(rows, "M200"));
}

TEST_F(ShopTest, AFreeRifleByInvitedFriendsCountsThemOnTheServer) {
  enterHub();
  ASSERT_TRUE(settle());  // the hub's own saves are done before other devices come in
  std::int32_t me = channel->uDat.userId;
  // Friends on their own devices: each signs in, plays to level 3 and names this player as the one
  // who invited them, through the server's own requests; then the device goes, with its
  // connections.
  auto invite = [&] {
    auto d = std::make_unique<e2e::Device>();
    std::string name = d->newGuest();
    d->signIn(name, name);
    SaveDataC& c = d->channel();
    ASSERT_TRUE(c.uDat.idMain.has_value());
    c.uDat.xpPoints = 700;  // level 3
    c.uDat.dataChanged = true;
    c.SaveData(TransportData::dataTrasport::UpdateMainDat);
    c.UpdateData(TransportData::dataTrasport::UpdateInvitedUser, std::to_string(me));
    ASSERT_TRUE(d->settle());
    ASSERT_FALSE(c.ConnectionErrorStop) << "the friend's saves reached the server";
    d.reset();
    world().makeCurrent();
  };
  invite();
  invite();
  openShop();
  tapTab("Weapons");
  auto offerFor = [&]() -> plat::GameObject* {
    tapCard("AKFriends");
    plat::GameObject* offer = shop->getMoreInfoOfItemB.get();
    EXPECT_NE(offer, nullptr);
    EXPECT_TRUE(widgets::findChild(*offer, "InviteFriend")->activeSelf());
    EXPECT_TRUE(settle());  // request 42 and its answer
    EXPECT_FALSE(channel->ConnectionErrorStop) << "request 42 was answered";
    engine.step();
    return offer;
  };
  plat::GameObject* offer = offerFor();
  EXPECT_EQ(textOf(shop->getMoreInfoOfItemRowB[0].get(), "RowText"), "Invite 3 friends at least level 3");
  EXPECT_FALSE(widgets::findChildComponent<CustomCheckBox>(*shop->getMoreInfoOfItemRowB[0], "CustomCheckBox")
                   ->checkBox())
      << "two friends are not three";
  EXPECT_FALSE(widgets::findChildComponent<plat::Button>(*offer, "BuyB")->interactable());
  tap(widgets::findChild(*offer, "BackButton"));

  invite();
  offer = offerFor();
  EXPECT_TRUE(widgets::findChildComponent<CustomCheckBox>(*shop->getMoreInfoOfItemRowB[0], "CustomCheckBox")
                  ->checkBox());
  auto* buy = widgets::findChildComponent<plat::Button>(*offer, "BuyB");
  ASSERT_TRUE(buy->interactable());
  tap(&buy->object());
  tap(widgets::findChild(*dialog("ConfirmDialog"), "Yes"));
  ASSERT_NE(channel->uDat.FindRowOfGunGetClass("AK"), nullptr);
  ASSERT_TRUE(settle());
  EXPECT_TRUE(serverHolds(serverRows(), "AK"));
  EXPECT_EQ(textOf(&card("AKFriends")->object(), "Price"), "PURCHASED");
}

// An answer that comes after the offer window closed, or that is no count, ticks nothing.
TEST_F(ShopTest, AFriendsAnswerWithoutItsWindowOrNumberTicksNothing) {
  enterHub();
  openShop();
  tapTab("Weapons");
  tapCard("AKFriends");
  for (const char* answer : {"", "x", "-3", "0"}) {
    shop->ShowInvitedUsers(answer);
    EXPECT_FALSE(shop->lastSelecteditem->freeItem[0].achived) << answer;
  }
  shop->closrMoreInfo();
  shop->ShowInvitedUsers("5");
  EXPECT_FALSE(shop->lastSelecteditem->freeItem[0].achived);
}

TEST_F(ShopTest, TheShippedOffersAreTheSevenOfTheShop) {
  enterHub();
  struct Offer {
    const char* name;
    ShopItem::Type type;
    int price, hours;
    const char* prefab;                          // "" for none
    std::vector<std::array<int, 3>> conditions;  // how (0 level, 1 friends), level, players
  };
  using T = ShopItem::Type;
  const std::vector<Offer> expected = {
      {"AKFriends", T::gun, 0, 0, "AK", {{1, 3, 3}}},
      {"APRounds", T::bullet, 40, 0, "BulletAP", {{0, 3, 0}}},
      {"Bonus1h", T::bonus, 30, 1, "", {}},
      {"Bonus24h", T::bonus, 350, 24, "", {}},
      {"Bonus6h", T::bonus, 120, 6, "", {}},
      {"GiftScope", T::scope, 0, 0, "ScopeGift", {{0, 2, 0}}},
      {"M200Offer", T::gun, 400, 0, "M200", {{0, 5, 0}}},
  };
  const auto& items = shop->LoadShopItems();
  ASSERT_EQ(items.size(), expected.size());
  for (std::size_t i = 0; i < items.size(); ++i) {
    const ShopItem& item = *items[i];
    const Offer& e = expected[i];
    EXPECT_EQ(item.name(), e.name);
    EXPECT_EQ(item.type, e.type) << e.name;
    EXPECT_EQ(item.price, e.price) << e.name;
    EXPECT_EQ(item.timeinH, e.hours) << e.name;
    EXPECT_EQ(item.award, 0) << e.name;
    EXPECT_EQ(item.awardPrice, 100) << e.name;
    EXPECT_EQ(item.itemPrefab ? item.itemPrefab->name() : "", e.prefab) << e.name;
    EXPECT_NE(item.itemImage, nullptr) << e.name;
    ASSERT_EQ(item.freeItem.size(), e.conditions.size()) << e.name;
    for (std::size_t c = 0; c < e.conditions.size(); ++c) {
      EXPECT_EQ(int(item.freeItem[c].howToGetItem), e.conditions[c][0]) << e.name;
      EXPECT_EQ(item.freeItem[c].level, e.conditions[c][1]) << e.name;
      EXPECT_EQ(item.freeItem[c].players, e.conditions[c][2]) << e.name;
      EXPECT_FALSE(item.freeItem[c].achived) << e.name;
    }
  }
  // The hub learns a bonus's duration and picture from the shop; other offers are no bonus.
  EXPECT_EQ(shop->bonusHours("Bonus6h"), 6);
  EXPECT_EQ(shop->bonusHours("GiftScope"), std::nullopt);
  EXPECT_EQ(shop->bonusHours("Bonus2h"), std::nullopt);
  EXPECT_NE(shop->bonusImage("Bonus24h"), nullptr);
}
