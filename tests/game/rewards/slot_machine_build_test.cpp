// Building the slot machine: the buy offer (no buy control below level 3), the build bought with
// money and its countdown, the cancel with a full refund, the skip with gold, and the short error
// when the money or the gold is short; the build's state on the real game server; the build's
// reminder while it runs.

#include "game/profile/data.h"
#include "game/profile/date_time.h"
#include "game/profile/formater.h"
#include "game/profile/save_and_load_data.h"
#include "game/profile/time_format.h"
#include "tests/game/rewards/slot_fixture.h"

using namespace slot_testing;
using hub_testing::kSlotBought;
using hub_testing::playerColumn;

namespace {

constexpr int kSlotBuildStart = 9;  // the player row's column after the built flag

class SlotBuildTest : public SlotTest {
 protected:
  void SetUp() override {
    SlotTest::SetUp();
    signInGuest();
  }
  MainGameRuner& openHubWith(std::int32_t money, std::int32_t gold, std::int32_t level = 3) {
    channel->uDat.money = money;
    channel->uDat.gold = gold;
    MainGameRuner& hub = openHub();
    hub.playerLevel = level;
    return hub;
  }
  // Buys the build from the offer. The build's start reaches the server before the player can
  // answer a dialog: the channel sends two saves of the machine side by side, and the server may
  // apply them in either order.
  void buy() {
    openMachine();
    press("SlotBuyOffer(Clone)/UpgradeWithMoney");
    ASSERT_TRUE(shown("SlotBuildingScreen(Clone)"));
    ASSERT_TRUE(settle());
  }
  // The reminders scheduled now other than the three daily invitations.
  std::vector<plat::ScheduledNotification> buildReminders() {
    std::vector<plat::ScheduledNotification> out;
    for (const auto& n : engine.notifications().scheduled())
      if (n.title != "Hey sniper! \xF0\x9F\x98\x8E") out.push_back(n);
    return out;
  }
  // Buys the build, checks its reminder (none when `reminded` is false), ends the build with the
  // building screen's `end` and "Yes", and checks that no build reminder is left.
  void buyAndEnd(MainGameRuner& hub, std::string_view end, bool reminded) {
    buy();
    std::vector<plat::ScheduledNotification> got = buildReminders();
    ASSERT_EQ(got.size(), reminded ? 1u : 0u) << end;
    if (reminded) {
      EXPECT_EQ(got[0].title, "Slot machine build finished!");
      EXPECT_EQ(got[0].text, "Now you can get awards.");
      // Counted in whole seconds from the build's start: due up to a second after it finishes.
      plat::TimePoint done = hub.buildingPlayMachineTimeUpgradeStart + std::chrono::seconds(93600);
      EXPECT_GE(got[0].fireAt, done);
      EXPECT_LE(got[0].fireAt, done + std::chrono::seconds(1));
    }
    clockAdvance(60);
    press("SlotBuildingScreen(Clone)/" + std::string(end));
    press("ConfirmDialog(Clone)/Yes");
    EXPECT_EQ(hub.buildingPlayMachineTimeUpgradeStart, kMinDateTime) << end;
    EXPECT_TRUE(buildReminders().empty()) << "after " << end;
  }
  void clockAdvance(int seconds) {
    engine.wallClock().advance(std::chrono::seconds(seconds));
    engine.step();
  }
};

}  // namespace

TEST_F(SlotBuildTest, TheOfferHasNoBuyControlBelowLevelThree) {
  MainGameRuner& hub = openHubWith(10000, 0, 2);
  openMachine();
  ASSERT_TRUE(shown("SlotBuyOffer(Clone)"));
  EXPECT_EQ(text("SlotBuyOffer(Clone)/TimeText"), TimeFormat::calculateTimeToStr(93600, true));
  EXPECT_FALSE(shown("SlotBuyOffer(Clone)/UpgradeWithMoney"));
  EXPECT_FALSE(shown("SlotBuyOffer(Clone)/ErrorMessage"));
  CameraControlMain::self()->goBackOnCamera();
  engine.step();
  EXPECT_EQ(window("SlotBuyOffer(Clone)"), nullptr) << "back closes the offer";

  hub.playerLevel = 3;
  engine.runFor(0.6);  // the camera's pause between taps
  openMachine();
  ASSERT_TRUE(shown("SlotBuyOffer(Clone)/UpgradeWithMoney"));
  EXPECT_EQ(text("SlotBuyOffer(Clone)/UpgradeWithMoney/MoneyToSkip"), Formater::moneyFormat(5500));
  EXPECT_EQ(hub.money, 10000) << "opening costs nothing";
}

TEST_F(SlotBuildTest, BuyingTakesTheMoneyStartsTheCountdownOnTheWallClockAndTheServerKeepsTheStart) {
  std::string startBefore = playerColumn(serverRows(), kSlotBuildStart);
  MainGameRuner& hub = openHubWith(6000, 0);
  plat::TimePoint boughtAt = engine.wallClock().utcNow();
  buy();
  EXPECT_EQ(hub.money, 500);
  EXPECT_EQ(text("TopRow/Money"), Formater::moneyFormat(500));
  EXPECT_EQ(window("SlotBuyOffer(Clone)"), nullptr);
  EXPECT_EQ(text("SlotBuildingScreen(Clone)/Title"), "Building slot machine");
  EXPECT_EQ(text("SlotBuildingScreen(Clone)/SkipTime/GoldCoinsSkip"), Formater::moneyFormat(2300));
  EXPECT_EQ(text("SlotBuildingScreen(Clone)/TimeInt"), TimeFormat::calculateTimeToStr(93600 + 1, true));
  EXPECT_NE(at("PlayingMachine/SlotMachinePlace/UpgradingCover(Clone)"), nullptr)
      << "the hub covers the crates";
  ASSERT_TRUE(settle());
  EXPECT_EQ(playerColumn(serverRows(), kSlotBought), "0");
  EXPECT_NE(playerColumn(serverRows(), kSlotBuildStart), startBefore);
  EXPECT_EQ(Formater::FormatTime(playerColumn(serverRows(), kSlotBuildStart)),
            std::chrono::floor<std::chrono::seconds>(boughtAt));

  engine.wallClock().advance(std::chrono::hours(25));
  engine.step();
  EXPECT_EQ(text("SlotBuildingScreen(Clone)/TimeInt"), TimeFormat::calculateTimeToStr(3600 + 1, true));
  // The last hour passes with the screen open: the machine takes its place.
  engine.wallClock().advance(std::chrono::hours(1));
  engine.step();
  engine.step();
  EXPECT_TRUE(hub.buyedPlayingMachine);
  EXPECT_EQ(window("SlotBuildingScreen(Clone)"), nullptr);
  EXPECT_TRUE(shown("SlotPlayPanel(Clone)"));
  EXPECT_TRUE(at("PlayingMachine/SlotMachinePlace/SlotMachine(Clone)/WindowCam")->activeSelf());
  ASSERT_TRUE(settle());
  EXPECT_EQ(playerColumn(serverRows(), kSlotBought), "1");
}

TEST_F(SlotBuildTest, ShortMoneyShowsTheErrorForSevenTenthsOfASecondAndTakesNothing) {
  MainGameRuner& hub = openHubWith(5499, 0);
  openMachine();
  press("SlotBuyOffer(Clone)/UpgradeWithMoney");
  EXPECT_TRUE(shown("SlotBuyOffer(Clone)/ErrorMessage"));
  engine.runFor(0.6);
  EXPECT_TRUE(shown("SlotBuyOffer(Clone)/ErrorMessage"));
  engine.runFor(0.15);
  EXPECT_FALSE(shown("SlotBuyOffer(Clone)/ErrorMessage"));
  EXPECT_EQ(hub.money, 5499);
  EXPECT_EQ(hub.buildingPlayMachineTimeUpgradeStart, kMinDateTime);
  EXPECT_EQ(window("SlotBuildingScreen(Clone)"), nullptr);
}

TEST_F(SlotBuildTest, CancellingAsksThenRefundsInFullAndShowsTheOfferAgain) {
  MainGameRuner& hub = openHubWith(6000, 0);
  buy();
  press("SlotBuildingScreen(Clone)/Cancle");
  ASSERT_TRUE(shown("ConfirmDialog(Clone)"));
  EXPECT_EQ(text("ConfirmDialog(Clone)/Title"), "Are you sure you want to cancel?");
  press("ConfirmDialog(Clone)/No");
  EXPECT_EQ(window("ConfirmDialog(Clone)"), nullptr);
  EXPECT_TRUE(shown("SlotBuildingScreen(Clone)")) << "no keeps the build";
  EXPECT_EQ(hub.money, 500);

  press("SlotBuildingScreen(Clone)/Cancle");
  press("ConfirmDialog(Clone)/Yes");
  EXPECT_EQ(window("ConfirmDialog(Clone)"), nullptr);
  EXPECT_EQ(hub.money, 6000);
  EXPECT_EQ(text("TopRow/Money"), Formater::moneyFormat(6000));
  EXPECT_EQ(hub.buildingPlayMachineTimeUpgradeStart, kMinDateTime);
  EXPECT_FALSE(hub.buyedPlayingMachine);
  EXPECT_EQ(window("SlotBuildingScreen(Clone)"), nullptr);
  EXPECT_TRUE(shown("SlotBuyOffer(Clone)/UpgradeWithMoney"));
  engine.step();
  EXPECT_EQ(at("PlayingMachine/SlotMachinePlace/UpgradingCover(Clone)"), nullptr);
  EXPECT_NE(at("PlayingMachine/SlotMachinePlace/Boxes"), nullptr);
  ASSERT_TRUE(settle());
  EXPECT_EQ(playerColumn(serverRows(), kSlotBuildStart), Formater::FormatTime(kMinDateTime)) << "no build";
  EXPECT_EQ(playerColumn(serverRows(), kSlotBought), "0");
}

TEST_F(SlotBuildTest, SkippingWithGoldBuildsAtOnceAndTheServerKeepsTheMachine) {
  MainGameRuner& hub = openHubWith(6000, 2500);
  buy();
  press("SlotBuildingScreen(Clone)/SkipTime");
  EXPECT_EQ(text("ConfirmDialog(Clone)/Title"), "Are you sure to skip time to build?");
  press("ConfirmDialog(Clone)/Yes");
  EXPECT_EQ(window("ConfirmDialog(Clone)"), nullptr);
  EXPECT_EQ(hub.gold, 200);
  EXPECT_EQ(text("TopRow/Gold"), Formater::moneyFormat(200));
  EXPECT_TRUE(hub.buyedPlayingMachine);
  EXPECT_EQ(hub.buildingPlayMachineTimeUpgradeStart, kMinDateTime);
  EXPECT_EQ(window("SlotBuildingScreen(Clone)"), nullptr);
  EXPECT_TRUE(shown("SlotPlayPanel(Clone)"));
  engine.step();
  EXPECT_EQ(at("PlayingMachine/SlotMachinePlace/UpgradingCover(Clone)"), nullptr);
  EXPECT_EQ(at("PlayingMachine/SlotMachinePlace/Boxes"), nullptr);
  EXPECT_NE(at("PlayingMachine/SlotMachinePlace/SlotMachine(Clone)"), nullptr);
  ASSERT_TRUE(settle());
  EXPECT_EQ(playerColumn(serverRows(), kSlotBought), "1");
}

TEST_F(SlotBuildTest, ShortGoldForTheSkipShowsTheErrorAndTheBuildGoesOn) {
  MainGameRuner& hub = openHubWith(6000, 2299);
  buy();
  press("SlotBuildingScreen(Clone)/SkipTime");
  press("ConfirmDialog(Clone)/Yes");
  EXPECT_EQ(window("ConfirmDialog(Clone)"), nullptr) << "the dialog closes either way";
  EXPECT_TRUE(shown("SlotBuildingScreen(Clone)/ErrorMessage"));
  engine.runFor(0.75);
  EXPECT_FALSE(shown("SlotBuildingScreen(Clone)/ErrorMessage"));
  EXPECT_EQ(hub.gold, 2299);
  EXPECT_FALSE(hub.buyedPlayingMachine);
  EXPECT_NE(hub.buildingPlayMachineTimeUpgradeStart, kMinDateTime);
  EXPECT_TRUE(shown("SlotBuildingScreen(Clone)"));
}

TEST_F(SlotBuildTest, TheBuildIsRemindedWhileItRunsAndNoLongerAfterACancelOrASkip) {
  MainGameRuner& hub = openHubWith(11000, 2300);
  ASSERT_TRUE(buildReminders().empty());
  buyAndEnd(hub, "Cancle", true);
  EXPECT_FALSE(hub.buyedPlayingMachine);
  CameraControlMain::self()->goBackOnCamera();
  engine.runFor(0.6);
  buyAndEnd(hub, "SkipTime", true);
  EXPECT_TRUE(hub.buyedPlayingMachine);
}

TEST_F(SlotBuildTest, WithRemindersOffTheBuildSchedulesNothing) {
  Data file;
  file.notifications = true;  // switched off on an earlier visit
  SaveAndLoadData::SaveDataSame(engine.dataFolder(), file);
  MainGameRuner& hub = openHubWith(11000, 2300);
  ASSERT_TRUE(hub.gameSettings.notifications);
  buyAndEnd(hub, "Cancle", false);
  CameraControlMain::self()->goBackOnCamera();
  engine.runFor(0.6);
  buyAndEnd(hub, "SkipTime", false);
  EXPECT_TRUE(engine.notifications().scheduled().empty()) << "not even the daily ones";
}
