/*
 * Opens the desktop store's purchase window and the advert video, answers them with scripted taps,
 * and checks what the two services report. The fixture's frame hook updates the windows while the
 * engine runs, so the tests step the engine after a request before looking for its window, and
 * again after a tap before looking for the outcome. The services' callbacks write every outcome
 * into one list of strings, in the order they come. The last test also installs a tap on both
 * services that hears the player's answers and can hold them back.
 */
#include "frontend/service_windows.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/headless/script_driver.h"

using namespace plat;

namespace {

namespace fs = std::filesystem;

// The windows played as a player would: taps through the engine's input and event system.
class ServiceWindowsTest : public testing::Test {
 protected:
  void SetUp() override {
    engine.setFrameHook([this](float dt) { windows.update(dt); });
    engine.world().createScene("Game");
    store.completed.add([this](const StoreProduct& p, const PurchaseReceipt& r) {
      // The receipt is verified here, so an expected "completed" entry also proves that the
      // receipt was genuine.
      results.push_back((store.verify(r) ? "completed " : "forged ") + p.id);
    });
    store.failed.add([this](const StoreProduct& p, PurchaseFailureReason why) {
      results.push_back(std::string(failureReasonName(why)) + " " + p.id);
    });
    adverts.finished.add([this](const std::string& p, AdvertResult r) {
      results.push_back(p + " " + std::string(advertResultName(r)));
    });
  }
  void TearDown() override {
    // The hook calls into windows, which is destroyed before the engine because it is declared
    // after it; clearing the hook first leaves no call to a dead object.
    engine.setFrameHook(nullptr);
    fs::remove_all(data);
  }
  std::string run(const std::string& line) { return driver.reply(line); }

  fs::path data = fs::temp_directory_path() / ("sniper-service-windows-" + std::to_string(::getpid()));
  // The order of these members matters: the engine takes the data folder, the store and adverts
  // live in its world, and the windows and the driver refer to what stands above them.
  headless::Engine engine{{.dataFolder = data, .echoLog = false}};
  // The price is in cents: 499 is shown as EUR 4,99.
  DesktopStore& store =
      engine.world().addSystem<DesktopStore>(data, std::vector<StoreProduct>{{"gold_550", "550 Gold", 499}});
  DesktopAdverts& adverts = engine.world().addSystem<DesktopAdverts>();
  frontend::ServiceWindows windows{engine.world(), store, adverts};
  headless::ScriptDriver driver{engine};
  std::vector<std::string> results;
};

TEST_F(ServiceWindowsTest, ThePurchaseWindowAsksWithThePriceAndBuysOrCancels) {
  // The second round asks for the product just bought, so an earlier purchase must not stop the
  // window from opening again.
  for (const char* press : {"Buy", "Cancel"}) {
    store.purchase("gold_550");
    engine.steps(2);
    ASSERT_TRUE(windows.purchaseOpen());
    EXPECT_EQ(run("text **/PurchaseCanvas/Panel/Title"), "ok Buy 550 Gold for EUR 4,99?");
    EXPECT_EQ(run(std::string("tap **/PurchaseCanvas/Panel/") + press), "ok");
    engine.steps(2);
    EXPECT_FALSE(windows.purchaseOpen());
  }
  EXPECT_EQ(results, (std::vector<std::string>{"completed gold_550", "UserCancelled gold_550"}));
}

TEST_F(ServiceWindowsTest, TheAdvertVideoCountsDownToWatchedOrIsSkipped) {
  adverts.initialize("g", false);
  adverts.holdReady("Rewarded_Android", true);
  adverts.show("Rewarded_Android");
  engine.steps(2);
  ASSERT_TRUE(windows.videoOpen());
  EXPECT_EQ(run("text **/AdvertCanvas/Panel/Title"), "ok Advert: Rewarded_Android");
  EXPECT_EQ(run("text **/AdvertCanvas/Panel/Countdown"), "ok 5 s");
  // Half a second before the end the video must still be open with nothing reported; the further
  // second ends half a second past it.
  engine.runFor(DesktopAdverts::kVideoSeconds - 0.5);
  EXPECT_TRUE(windows.videoOpen());
  EXPECT_TRUE(results.empty());
  engine.runFor(1);
  EXPECT_FALSE(windows.videoOpen());
  EXPECT_EQ(results, std::vector<std::string>{"Rewarded_Android Finished"});

  adverts.show("Rewarded_Android");
  engine.steps(2);
  EXPECT_EQ(run("tap **/AdvertCanvas/Panel/Skip"), "ok");
  engine.steps(2);
  EXPECT_FALSE(windows.videoOpen());
  // The first showing's Finished is still in the list, so only the newest entry is looked at.
  EXPECT_EQ(results.back(), "Rewarded_Android Skipped");
}

}  // namespace

// What the windows answer reaches their services as the player's answer, which a recording keeps
// and a replay may hold back for its recorded one.
TEST_F(ServiceWindowsTest, TheWindowsAnswersAreThePlayersAndAHeldBackOneIsNotGiven) {
  std::vector<PlayerAnswer> heard;
  bool pass = true;
  // The lambda refers to pass instead of copying it, so changing it later changes the answer of
  // both installed taps.
  PlayerAnswerTap tap = [&](const PlayerAnswer& a) {
    heard.push_back(a);
    return pass;
  };
  store.setPlayerTap(tap);
  adverts.setPlayerTap(tap);
  store.purchase("gold_550");
  engine.steps(2);
  EXPECT_EQ(run("tap **/PurchaseCanvas/Panel/Buy"), "ok");
  engine.steps(2);
  adverts.initialize("g", false);
  adverts.holdReady("Rewarded_Android", true);
  adverts.show("Rewarded_Android");
  engine.steps(2);
  EXPECT_EQ(run("tap **/AdvertCanvas/Panel/Skip"), "ok");
  engine.steps(2);
  adverts.show("Rewarded_Android");
  // Nobody taps this time: running past the end gives the "finish" answer by itself.
  engine.runFor(DesktopAdverts::kVideoSeconds + 0.5);
  EXPECT_EQ(heard, (std::vector<PlayerAnswer>{
                       {"store", {"complete"}}, {"advert", {"skip"}}, {"advert", {"finish"}}}));
  EXPECT_EQ(results, (std::vector<std::string>{"completed gold_550", "Rewarded_Android Skipped",
                                               "Rewarded_Android Finished"}));

  // Held back: the service waits on, as a replay's does until the recorded answer comes.
  pass = false;
  store.purchase("gold_550");
  engine.steps(2);
  EXPECT_EQ(run("tap **/PurchaseCanvas/Panel/Cancel"), "ok");
  engine.steps(3);
  // The tap heard the cancel even though it refused it.
  EXPECT_EQ(heard.back(), (PlayerAnswer{"store", {"cancel"}}));
  // Still the three results from before, and the purchase is still waiting to be confirmed.
  EXPECT_EQ(results.size(), 3u);
  EXPECT_NE(store.confirming(), nullptr);
}
