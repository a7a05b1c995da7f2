// The daily bonus window in the shipped hub: the row of cards for a streak, today's card
// highlighted and the days before marked received, the day's award paid once on closing (money,
// gold, or a timed bonus from the gold shop), and no window past the last defined day.

#include "game/rewards/daily_bonus.h"
#include "game/hub/shop_bonuses.h"
#include "game/profile/formater.h"
#include "game/profile/time_format.h"
#include "game/rewards/shop_item.h"
#include "game/rewards/shoping_gold.h"
#include "tests/game/rewards/slot_fixture.h"

using namespace slot_testing;
using hub_testing::kBonusName;
using hub_testing::kDaysInRow;
using hub_testing::kGold;
using hub_testing::kMoney;
using hub_testing::playerColumn;

namespace {

constexpr std::string_view kWindow = "DailyBonusWindow(Clone)";

// Signs in a guest and leaves the hub closed, so that a test can still change the stored profile.
// Those changes have to come before openOnStreak or openHub, since the hub starts from that
// profile.
class DailyBonusTest : public SlotTest {
 protected:
  void SetUp() override {
    SlotTest::SetUp();
    signInGuest();
  }
  // Last in the hub yesterday, on day `streak` of the streak.
  MainGameRuner& openOnStreak(std::int32_t streak) {
    channel->uDat.lastLogInTime = Formater::FormatTime(hub_testing::at(2026, 3, 9, 20));
    // The stored number is the day the window shows, and opening the hub moves the count on by
    // one: a stored 1 shows Day 1 and leaves 2 in daysOfPlayingInRow.
    channel->uDat.daysPlayingInRow = streak;
    return openHub();
  }
  // A card reduced to plain values, so a whole row can be compared in one expectation.
  struct Card {
    std::string day;  // "" for an empty card
    bool today = false, received = false;
    bool operator==(const Card&) const = default;
  };
  // Reads the row from the live widgets and gives an empty list when the window is not open. On
  // the way it checks that each card's background, frame and highlight agree with one another.
  std::vector<Card> cards() {
    std::vector<Card> out;
    plat::GameObject* row = window(std::string(kWindow) + "/Cards");
    if (!row) return out;
    for (int i = 0; i < row->transform().childCount(); ++i) {
      plat::GameObject& card = row->transform().child(i).object();
      // An empty card keeps its place in the row, with its background and its own image both off.
      bool empty = !child(card, "DayBackground")->activeSelf();
      EXPECT_EQ(empty, !card.getComponent<plat::Image>()->enabled());
      auto* day = child(card, "DayText")->getComponent<plat::Text>();
      bool today = child(card, "Today")->activeSelf();
      // Today's card gives up its own frame for the highlight.
      EXPECT_EQ(today, card.getComponent<plat::Image>()->color == (plat::Color{0, 0, 0, 0}));
      // The label of an empty card is not reported, whatever text it still holds.
      out.push_back({empty ? "" : day->text(), today, child(card, "Recived")->activeSelf()});
    }
    return out;
  }
  // Callers use the result without a null check, so the names they pass must exist on the card.
  static plat::GameObject* child(plat::GameObject& card, std::string_view name) {
    plat::Transform* t = card.transform().find(name);
    return t ? &t->object() : nullptr;
  }
  // Closing the window is also what pays the award, so there is no separate step for claiming it.
  void collect() { press(std::string(kWindow) + "/BackButtonDailyBonus"); }
  // A text of the row's card `index`.
  std::string cardText(int index, std::string_view name) {
    // The index is the position in the row, not the day: on streak 4 the row starts at Day 2, so
    // today is index 2.
    plat::GameObject& card = window(std::string(kWindow) + "/Cards")->transform().child(index).object();
    auto* t = child(card, name)->getComponent<plat::Text>();
    return t ? t->text() : "<none>";
  }
};

}  // namespace

// No day comes before the first, so the row is only today and the two days after it, without empty
// cards in front.
TEST_F(DailyBonusTest, DayOneShowsTheFirstThreeDaysWithTodayHighlighted) {
  MainGameRuner& hub = openOnStreak(1);
  ASSERT_TRUE(shown(kWindow));
  EXPECT_EQ(cards(),
            (std::vector<Card>{{"Day 1", true, false}, {"Day 2", false, false}, {"Day 3", false, false}}));
  EXPECT_EQ(cardText(0, "priceText"), "200");
  EXPECT_FALSE(hub.rotateEnable) << "the hub waits for the window";
  EXPECT_EQ(hub.daysOfPlayingInRow, 2);
}

// The row reaches two days to either side of today: 4 gives days 2 to 6.
TEST_F(DailyBonusTest, DayFourShowsTwoDaysBeforeItReceivedAndTwoAfter) {
  openOnStreak(4);
  EXPECT_EQ(cards(), (std::vector<Card>{{"Day 2", false, true},
                                        {"Day 3", false, true},
                                        {"Day 4", true, false},
                                        {"Day 5", false, false},
                                        {"Day 6", false, false}}));
}

// Two days past 7 would be 8 and 9, which are not defined. Their places are filled with empty
// cards, so today stays in the middle, whereas at the start of the streak the row is shorter
// instead.
TEST_F(DailyBonusTest, DaySevenEndsTheDaysAndFillsTheRowWithTwoEmptyCards) {
  openOnStreak(7);
  EXPECT_EQ(cards(), (std::vector<Card>{{"Day 5", false, true},
                                        {"Day 6", false, true},
                                        {"Day 7", true, false},
                                        {"", false, false},
                                        {"", false, false}}));
}

TEST_F(DailyBonusTest, ClosingPaysTheDaysMoneyOnceAndTheServerHasIt) {
  channel->uDat.money = 1000;
  MainGameRuner& hub = openOnStreak(1);
  collect();
  EXPECT_EQ(window(kWindow), nullptr);
  EXPECT_TRUE(hub.rotateEnable);
  EXPECT_TRUE(hub.topRow->activeSelf());
  // The award is not expected in full at once; the engine runs on until 1000 has become 1200.
  engine.runFor(4);
  EXPECT_EQ(hub.money, 1200);
  ASSERT_TRUE(settle());
  EXPECT_EQ(playerColumn(serverRows(), kMoney), "1200");
  EXPECT_EQ(playerColumn(serverRows(), kDaysInRow), "2");
  engine.runFor(4);
  EXPECT_EQ(hub.money, 1200) << "paid once";
}

TEST_F(DailyBonusTest, DayTwoPaysGold) {
  channel->uDat.gold = 10;
  MainGameRuner& hub = openOnStreak(2);
  // Only Day 1 comes before today, so today's card is at index 1. Its 5 takes the gold from 10 to
  // 15.
  EXPECT_EQ(cardText(1, "priceText"), "5");
  collect();
  engine.runFor(3);
  EXPECT_EQ(hub.gold, 15);
  ASSERT_TRUE(settle());
  EXPECT_EQ(playerColumn(serverRows(), kGold), "15");
}

TEST_F(DailyBonusTest, DayFourBuysTheShopsOneHourBonusUnlessOneIsActive) {
  channel->uDat.money = 1000;
  MainGameRuner& hub = openOnStreak(4);
  EXPECT_EQ(cardText(2, "itemName"), "Bonus1h");
  collect();
  EXPECT_TRUE(hub.bonusBuyed("Bonus1h"));
  // The third entry holds the bonus duration in hours, as text.
  EXPECT_EQ(hub.buyedBonus[2], "1");
  EXPECT_TRUE(shown("TopRow/Bonus"));
  engine.runFor(3);
  EXPECT_EQ(hub.money, 1000) << "a timed bonus counts nothing";
  ASSERT_TRUE(settle());
  EXPECT_EQ(playerColumn(serverRows(), kBonusName), "Bonus1h");
}

TEST_F(DailyBonusTest, DayFourStartsTheHubShopsOneHourBonusWithItsCountdownUntilItEnds) {
  MainGameRuner& hub = openOnStreak(4);
  ASSERT_EQ(ShopBonuses::current(), world().findByPath("Shop")->getComponent<ShopingGold>())
      << "the hub's own shop knows the bonuses";
  // The shop's own record supplies the expected duration and picture, so the checks follow the
  // shipped data.
  const ShopItem* record = nullptr;
  for (const ShopItem* item : content->loadAll<ShopItem>("ShopItems/"))
    if (item->name() == "Bonus1h") record = item;
  ASSERT_NE(record, nullptr);
  collect();
  ASSERT_TRUE(hub.bonusBuyed("Bonus1h"));
  EXPECT_EQ(hub.buyedBonus[2], std::to_string(record->timeinH)) << "the shop record's duration";
  ASSERT_TRUE(shown("TopRow/Bonus"));
  EXPECT_EQ(window("TopRow/Bonus/BonusImage")->getComponent<plat::Image>()->sprite, record->itemImage);
  EXPECT_EQ(text("TopRow/Bonus/TimeText"), TimeFormat::calculateTimeToStrTwoDigits(3600, false));

  // The hub counts it down every 5 s, and it ends after its hour: the icon goes and the server
  // forgets it.
  engine.wallClock().advance(std::chrono::minutes(20));
  // Moving the wall clock runs no frames. The engine has to pass the hub's next five-second count
  // before the text can change.
  engine.runFor(5.1);
  // The 5 seconds matter: 2400 s left would read as 40 minutes, but 2395 s reads as 39.
  EXPECT_EQ(text("TopRow/Bonus/TimeText"),
            TimeFormat::calculateTimeToStrTwoDigits(3600 - 20 * 60 - 5, false));
  ASSERT_TRUE(settle());
  EXPECT_EQ(playerColumn(serverRows(), kBonusName), "Bonus1h");
  // Together with the earlier 20 minutes and the seconds run in between, this passes the full
  // hour, so the next count ends the bonus.
  engine.wallClock().advance(std::chrono::minutes(40));
  engine.runFor(5.1);
  EXPECT_FALSE(hub.bonusBuyed());
  EXPECT_FALSE(shown("TopRow/Bonus"));
  ASSERT_TRUE(settle());
  EXPECT_EQ(playerColumn(serverRows(), kBonusName), "");
}

TEST_F(DailyBonusTest, AnActiveBonusIsKeptAndTheWindowStillCloses) {
  channel->uDat.buyedBonus = "Bonus6h";
  // Bought on the day of the visit, so the six hours are not over when the hub opens.
  channel->uDat.timeBuyedBonus = Formater::FormatTime(hub_testing::at(2026, 3, 10, 11));
  MainGameRuner& hub = openOnStreak(4);
  collect();
  EXPECT_EQ(window(kWindow), nullptr);
  // Day 4 would give Bonus1h, but the running bonus is not replaced by it.
  EXPECT_TRUE(hub.bonusBuyed("Bonus6h"));
}

// Closing the window is what normally gives the hub back to the player. With no window on day 8,
// the hub must be free from the start, and the count still goes from 8 to 9.
TEST_F(DailyBonusTest, AStreakPastTheLastDayShowsNothingPaysNothingAndStillGrows) {
  channel->uDat.money = 1000;
  channel->uDat.gold = 10;
  MainGameRuner& hub = openOnStreak(8);
  EXPECT_FALSE(shown(kWindow));
  EXPECT_TRUE(hub.rotateEnable) << "nothing holds the hub";
  EXPECT_TRUE(hub.topRow->activeSelf());
  EXPECT_EQ(hub.daysOfPlayingInRow, 9);
  engine.runFor(4);
  EXPECT_EQ(hub.money, 1000);
  EXPECT_EQ(hub.gold, 10);
  ASSERT_TRUE(settle());
  EXPECT_EQ(playerColumn(serverRows(), kDaysInRow), "9");
}

TEST_F(DailyBonusTest, AFreshAccountsFirstVisitOpensTheFirstDay) {
  // Has to be set before the hub opens.
  firstVisit = true;
  // No earlier visit is stored, so the window cannot owe Day 1 to a login on the day before.
  ASSERT_TRUE(channel->uDat.lastLogInTime.empty());
  MainGameRuner& hub = openHub();
  ASSERT_TRUE(shown(kWindow));
  EXPECT_EQ(cards().front(), (Card{"Day 1", true, false}));
  // Objects in the hub cannot be picked while the window is open; collecting makes them available
  // again.
  EXPECT_FALSE(hub.canSelectObject());
  collect();
  EXPECT_TRUE(hub.canSelectObject());
}
