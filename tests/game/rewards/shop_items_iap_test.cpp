// Gold packs through the desktop store against the real server: a completed purchase credited once
// with the configured amount and saved; failed, cancelled, forged and replayed purchases credit
// nothing and say why; the title's number only where the table has no amount.

#include "game/rewards/shop_items_iap.h"
#include "game/ui/widget_tree.h"
#include "platform/services/receipt_ledger.h"
#include "tests/game/rewards/shop_fixture.h"

using namespace shop_testing;
using Answer = plat::DesktopStore::Answer;

namespace {

class GoldPackTest : public ShopTest {
 protected:
  void buy(std::string_view product, Answer answer) {
    plat::GameObject* packs = shop->loadedShopItems.at(0).get();
    tap(widgets::findChild(*packs, product));
    ASSERT_NE(store->confirming(), nullptr) << "the store asks first";
    EXPECT_EQ(store->confirming()->id, product);
    store->answer(answer);
    engine.step();
    engine.runFor(3);  // the gold counts up
  }
  std::string errorShown() {
    std::string text = dialogText("OneButtonDialog");
    if (plat::GameObject* d = dialog("OneButtonDialog")) tap(widgets::findChild(*d, "OK"));
    return text;
  }
};

}  // namespace

TEST_F(GoldPackTest, ACompletedPurchaseIsCreditedOnceFromTheProductTableAndSaved) {
  enterHub();
  openShop();
  engine.log().clear();
  buy("gold_550", Answer::Complete);
  EXPECT_EQ(hub().gold, 650);
  EXPECT_EQ(errorShown(), "<none>");
  ASSERT_TRUE(settle());
  EXPECT_EQ(playerColumn(serverRows(), kGold), "650");
  EXPECT_EQ(textOf(find("MainCanvas/SafeScreenArea/TopRow"), "Gold"), "650");

  // The same receipt handed back by the store again pays nothing.
  buy("gold_550", Answer::Replay);
  EXPECT_EQ(errorShown(), "Faild DuplicateTransaction please try again.");
  EXPECT_EQ(hub().gold, 650);
  // The credited receipts are kept in the data folder, so later starts refuse it too.
  ASSERT_TRUE(settle());
  EXPECT_EQ(playerColumn(serverRows(), kGold), "650");
  EXPECT_NE(plat::DataFolder(plat::Application::dataPath()).readText(plat::ReceiptLedger::kFile),
            std::nullopt);
  EXPECT_FALSE(
      engine.log().contains(*plat::DataFolder(plat::Application::dataPath()).readText("store.secret")));
}

// Gold paid for is on the server before it has counted up on the screen, so a game that ends at
// once (the receipt is already recorded as credited) keeps it.
TEST_F(GoldPackTest, BoughtGoldReachesTheServerBeforeItCountsUp) {
  enterHub();
  openShop();
  plat::GameObject* packs = shop->loadedShopItems.at(0).get();
  tap(widgets::findChild(*packs, "gold_1200"));
  store->answer(Answer::Complete);
  engine.step();
  ASSERT_TRUE(settle());
  EXPECT_EQ(hub().gold, 100) << "the count has not begun";
  EXPECT_EQ(playerColumn(serverRows(), kGold), "1300");
  engine.runFor(4);
  EXPECT_EQ(hub().gold, 1300);
  ASSERT_TRUE(settle());
  EXPECT_EQ(playerColumn(serverRows(), kGold), "1300");
}

TEST_F(GoldPackTest, FailedCancelledForgedAndReplayedPurchasesCreditNothingAndSayWhy) {
  struct Case {
    Answer answer;
    const char* shown;
  } cases[] = {{Answer::Fail, "Faild PaymentDeclined please try again."},
               {Answer::Cancel, "Faild UserCancelled please try again."},
               {Answer::Forge, "Faild SignatureInvalid please try again."},
               {Answer::Replay, "Faild Unknown please try again."}};  // nothing bought before to replay
  enterHub();
  openShop();
  for (const Case& c : cases) {
    buy("gold_100", c.answer);
    EXPECT_EQ(errorShown(), c.shown);
    EXPECT_EQ(hub().gold, 100) << c.shown;
  }
  ASSERT_TRUE(settle());
  EXPECT_EQ(playerColumn(serverRows(), kGold), "100");
  EXPECT_TRUE(engine.log().contains("shop: a purchase of gold_100 came with a receipt that does not verify"));
}

// A pack the store sells but neither the table nor its title prices.
class UnpricedPackTest : public GoldPackTest {
 protected:
  void SetUp() override {
    extraProducts = {{"starter", "Starter pack", 99}};
    GoldPackTest::SetUp();
  }
};

TEST_F(UnpricedPackTest, ACompletionThatCreditsNothingIsLoggedAsAnError) {
  enterHub();
  openShop();
  engine.log().clear();
  world().findByPath("Shop")->getComponent<ShopItemsIAP>()->Buy("starter");
  engine.step();
  ASSERT_NE(store->confirming(), nullptr);
  store->answer(Answer::Complete);
  engine.runFor(3);
  EXPECT_EQ(hub().gold, 100);
  EXPECT_TRUE(engine.log().contains("shop: the completed purchase of starter credits no gold"));
  EXPECT_EQ(errorShown(), "Faild ProductUnavailable please try again.");
  EXPECT_EQ(plat::DataFolder(plat::Application::dataPath()).readText(plat::ReceiptLedger::kFile),
            std::nullopt)
      << "not recorded as credited";
}

// A receipt of a cheaper pack handed in for a dearer one is refused.
TEST_F(GoldPackTest, AReceiptOfAnotherPackIsRefused) {
  enterHub();
  openShop();
  buy("gold_100", Answer::Complete);
  ASSERT_EQ(hub().gold, 200);
  buy("gold_1200", Answer::Replay);
  EXPECT_EQ(errorShown(), "Faild SignatureInvalid please try again.");
  EXPECT_EQ(hub().gold, 200);
}

TEST(GoldOfProduct, TheTableFirstThenTheTitlesLeadingNumber) {
  plat::AppConfig config;
  config.products = {
      {"gold_100", "100 Gold", 100, 99}, {"gold_550", "550 Gold", 550, 499}, {"untabled", "x", 0, 0}};
  plat::Application::setConfig(config);
  struct Case {
    const char* id;
    const char* title;
    std::optional<std::int32_t> gold;
  } cases[] = {
      {"gold_100", "999 Gold", 100},  // the table wins over a title
      {"gold_550", "Gold", 550},      // and needs none
      {"untabled", "500 Gold", 500},  // no amount in the table: the title's number
      {"other", "500 Gold", 500},     // nor a row
      {"other", "1,200 Gold", 1200},  // digit grouping
      {"other", "12,500,000 Gold", 12500000},
      {"other", "Gold 500", std::nullopt},  // a number at the end is not the amount
      {"other", "12,00 Gold", std::nullopt},
      {"other", "1200, Gold", std::nullopt},
      {"other", ",120 Gold", std::nullopt},
      {"other", "0 Gold", std::nullopt},
      {"other", "-5 Gold", std::nullopt},
      {"other", "99999999999 Gold", std::nullopt},
      {"other", "", std::nullopt},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ShopItemsIAP::goldOfProduct(c.id, c.title), c.gold) << c.id << " " << c.title;
  plat::Application::setConfig({});
}
