// Advert videos with the desktop service: a finished rewarded video pays 2 gold, none within 10 s
// of the last paid one, skipped or failed ones nothing; the hub's double-gold mark and its video
// offer follow readiness checked every 300 s, and so does the slot machine's video button, which
// plays the same rewarded video; an interstitial follows the 1st, 4th and 7th mission of a run.

#include "game/rewards/ads.h"
#include "game/startup/start_scean_game_runner.h"
#include "game/ui/enabled_images.h"
#include "game/ui/widget_tree.h"
#include "platform/time/clock.h"
#include "tests/game/rewards/shop_fixture.h"
#include "tests/game/startup/start_rig.h"

using namespace shop_testing;
using plat::AdvertResult;

namespace {

constexpr const char* kRewarded = "Rewarded_Android";

class AdsTest : public ShopTest {
 protected:
  // Plays a rewarded video to its end with `result` and lets the award count up.
  void watch(AdvertResult result) {
    ASSERT_TRUE(Ads::self()->PlayAd());
    EXPECT_EQ(adverts->showing(), kRewarded) << "only the rewarded placement is shown";
    adverts->answer(result);
    engine.runFor(2.5);
  }
  plat::GameObject* mark() { return hub().goldBonus2x.get(); }
};

}  // namespace

TEST_F(AdsTest, AFinishedRewardedVideoPaysTwoGoldButNotAgainWithinTenSeconds) {
  enterHub();
  ASSERT_NE(Ads::self(), nullptr);
  // Started once, with the configured game identifier and not in test mode.
  EXPECT_TRUE(adverts->initialized());
  EXPECT_EQ(adverts->gameId(), "5612801");
  EXPECT_FALSE(adverts->testMode());
  adverts->holdReady(kRewarded, false);
  EXPECT_FALSE(Ads::self()->PlayAd());
  EXPECT_TRUE(adverts->showing().empty());
  adverts->holdReady(kRewarded, true);

  watch(AdvertResult::Skipped);
  watch(AdvertResult::Failed);
  EXPECT_EQ(hub().gold, 100);
  ASSERT_TRUE(Ads::self()->PlayAd());
  adverts->answer(AdvertResult::Finished);
  engine.step();
  double paidAt = plat::Time::realtime();
  engine.runFor(2.5);
  EXPECT_EQ(hub().gold, 102);
  ASSERT_TRUE(settle());  // its save reaches the server before any later one is sent
  EXPECT_EQ(playerColumn(serverRows(), kGold), "102");

  // A finished video `after` seconds after the paid one.
  auto finishAfter = [&](double after) {
    engine.runFor(paidAt + after - 1.0 / 60 - plat::Time::realtime());
    ASSERT_TRUE(Ads::self()->PlayAd());
    adverts->answer(AdvertResult::Finished);
    engine.step();
    engine.runFor(2.5);
  };
  finishAfter(5);
  EXPECT_EQ(hub().gold, 102);
  finishAfter(9.9);
  EXPECT_EQ(hub().gold, 102);
  finishAfter(10.2);
  EXPECT_EQ(hub().gold, 104);
  ASSERT_TRUE(settle());
  EXPECT_EQ(playerColumn(serverRows(), kGold), "104");
}

TEST_F(AdsTest, TheDoubleGoldMarkAndItsVideoOfferFollowTheCheckEveryFiveMinutes) {
  enterHub();
  int raised = 0;
  hub().canPlayAds.add([&] { ++raised; });
  EXPECT_FALSE(mark()->activeSelf());
  // The service has a video after its load time; the five-second check finds it and starts the
  // five-minute check at once.
  engine.runFor(5.1);
  EXPECT_TRUE(hub().canPlayAd);
  EXPECT_TRUE(mark()->activeSelf());
  EXPECT_EQ(raised, 1);
  double firstCheck = plat::Time::time();  // within a frame or so

  tap(mark());
  plat::GameObject* offer = find("MainCanvas/SafeScreenArea/AdsOfferWindow(Clone)");
  ASSERT_NE(offer, nullptr);
  EXPECT_FALSE(hub().canSelectObject());
  tap(widgets::findChild(*offer, "bBack"));
  engine.runFor(0.2);
  EXPECT_EQ(find("MainCanvas/SafeScreenArea/AdsOfferWindow(Clone)"), nullptr);
  EXPECT_TRUE(hub().canSelectObject());
  EXPECT_TRUE(adverts->showing().empty());

  tap(mark());
  tap(widgets::findChild(*find("MainCanvas/SafeScreenArea/AdsOfferWindow(Clone)"), "bPlay"));
  EXPECT_EQ(adverts->showing(), kRewarded);
  EXPECT_FALSE(mark()->activeSelf()) << "a used offer stays off until the next check";
  EXPECT_FALSE(hub().canPlayAd);
  adverts->answer(AdvertResult::Finished);
  engine.runFor(2.5);
  EXPECT_EQ(hub().gold, 102);
  engine.runFor(30);
  EXPECT_FALSE(mark()->activeSelf()) << "ready again, but not checked yet";

  // The check 300 s after the first one shows it again, and the next one hides it when no video
  // is ready.
  engine.runFor(firstCheck + 300.5 - plat::Time::time());
  EXPECT_TRUE(mark()->activeSelf());
  EXPECT_TRUE(hub().canPlayAd);
  adverts->holdReady(kRewarded, false);
  engine.runFor(299);
  EXPECT_TRUE(mark()->activeSelf());
  engine.runFor(2);
  EXPECT_FALSE(mark()->activeSelf());
  EXPECT_FALSE(hub().canPlayAd);
}

TEST_F(AdsTest, TheSlotMachinesVideoButtonPlaysTheRewardedVideoAndFollowsTheChecks) {
  enterHub([&](MainGameRuner&) { channel->uDat.buyedPlayingMachine = true; });
  ASSERT_TRUE(CameraControlMain::self()->handleHit("PlayingMachine"));
  engine.step();
  plat::GameObject* panel = find("MainCanvas/SafeScreenArea/SlotPlayPanel(Clone)");
  ASSERT_NE(panel, nullptr);
  plat::GameObject* video = widgets::findChild(*panel, "bAddsVideo");
  ASSERT_NE(video, nullptr);
  auto* button = video->getComponent<plat::Button>();
  auto* bar = widgets::findChildComponent<EnabledImages>(*video, "GoldenBar");
  ASSERT_NE(bar, nullptr);
  auto offered = [&] {
    EXPECT_EQ(bar->image->color == bar->disabledColor, !button->isInteractable()) << "the bar greys with it";
    return button->isInteractable();
  };
  EXPECT_FALSE(offered()) << "no video known before the first check";

  // The five-second check finds a video; the button follows at once.
  engine.runFor(5.1);
  ASSERT_TRUE(hub().canPlayAd);
  double firstCheck = plat::Time::time();
  EXPECT_TRUE(offered());
  tap(video);
  EXPECT_EQ(adverts->showing(), kRewarded) << "the advert component shows the rewarded video";
  EXPECT_FALSE(offered());
  EXPECT_FALSE(hub().canPlayAd);
  EXPECT_FALSE(mark()->activeSelf());
  adverts->answer(AdvertResult::Finished);
  engine.runFor(2.5);
  EXPECT_EQ(hub().gold, 102) << "the finished video pays its 2 gold";
  EXPECT_FALSE(offered()) << "a used offer stays off until the next check";

  // The next check offers it again; the one after takes it away when no video is ready.
  engine.runFor(firstCheck + 300.5 - plat::Time::time());
  EXPECT_TRUE(offered());
  adverts->holdReady(kRewarded, false);
  engine.runFor(300);
  EXPECT_FALSE(offered());
}

TEST_F(AdsTest, WithoutAReadyVideoTheFiveMinuteCheckNeverStarts) {
  enterHub();
  adverts->holdReady(kRewarded, false);
  engine.runFor(20);
  EXPECT_FALSE(mark()->activeSelf());
  EXPECT_FALSE(hub().canPlayAd);
}

TEST(Interstitial, FollowsTheFirstFourthAndSeventhMissionOfARun) {
  startup_testing::StartRig rig;
  plat::World& world = rig.engine.world();
  auto& adverts = world.addSystem<plat::DesktopAdverts>();
  rig.start();
  world.createObjectIn(*world.findScene("StartScean"), "Ads").addComponent<Ads>();
  adverts.holdReady("Interstitial_Android", true);
  std::vector<int> shown;
  for (int mission = 1; mission <= 7; ++mission) {
    rig.runner().CountFinishedMissions();
    rig.engine.steps(2);
    if (adverts.showing() == "Interstitial_Android") {
      shown.push_back(mission);
      adverts.answer(AdvertResult::Finished);
      rig.engine.steps(2);
    }
  }
  EXPECT_EQ(shown, (std::vector<int>{1, 4, 7}));
}

TEST(Interstitial, WaitsUpToTenTriesHalfASecondApartForAVideo) {
  struct Case {
    double readyAfter;  // seconds
    bool shown;
  } cases[] = {{2, true}, {4.4, true}, {4.6, false}};  // tries at 0, 0.5, ... 4.5 s
  for (const Case& c : cases) {
    startup_testing::StartRig rig;
    plat::World& world = rig.engine.world();
    auto& adverts = world.addSystem<plat::DesktopAdverts>();
    rig.start();
    auto& ads = world.createObjectIn(*world.findScene("StartScean"), "Ads").addComponent<Ads>();
    adverts.holdReady("Interstitial_Android", false);
    ads.PlayNormalAd();
    rig.engine.runFor(c.readyAfter);
    adverts.holdReady("Interstitial_Android", true);
    rig.engine.runFor(1);
    EXPECT_EQ(adverts.showing() == "Interstitial_Android", c.shown) << c.readyAfter;
    EXPECT_EQ(ads.CountTryPlayAds, 0) << "the tries are counted afresh next time";
  }
}
