/*
 * These tests drive an AppEngine through text commands, as a script would: addAppCommands puts the
 * gameservices, store and advert commands on a ScriptDriver, and each test checks both the
 * command's reply and what the game itself hears. A command only hands over an answer; the engine
 * has to be stepped before the waiting callback or event reports it. The fixture gives each test
 * an empty data folder, which is what carries an account from one engine to the next.
 */
#include "platform/app/app_commands.h"

#include <gtest/gtest.h>
#include <unistd.h>

namespace plat::app {
namespace {

namespace fs = std::filesystem;

class AppCommandsTest : public testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run side by side out of each other's folder;
    // clearing it first drops what an earlier process with the same id left behind.
    data = fs::temp_directory_path() / ("sniper-app-commands-" + std::to_string(::getpid()));
    fs::remove_all(data);
    fs::create_directories(data);
  }
  void TearDown() override { fs::remove_all(data); }
  fs::path data;
};

TEST_F(AppCommandsTest, AScriptAnswersThePromptedSignInAndTheAccountIsKept) {
  {
    // The block destroys this engine before the second one opens the same folder, so the account
    // can reach the later start only through what was kept in data.
    AppEngine engine({.seed = 1, .dataFolder = data, .echoLog = false});
    headless::ScriptDriver driver(engine);
    addAppCommands(driver, engine);
    std::optional<bool> answer;
    engine.gameServices().authenticate(true, [&](bool ok) { answer = ok; });
    engine.steps(3);
    EXPECT_FALSE(answer);  // the prompt waits for the player
    EXPECT_EQ(driver.execute("gameservices state")->value, "signed-out prompt");
    // The quotes make the name with its blank one word, so the command gets two arguments: the
    // name and the account id.
    ASSERT_TRUE(driver.execute("gameservices success \"Ann Lee\" p-17")->ok);
    engine.step();
    EXPECT_EQ(answer, true);
    EXPECT_EQ(driver.execute("gameservices state")->value, "signed-in Ann Lee p-17");
  }
  // The next start signs in without asking.
  AppEngine engine({.seed = 1, .dataFolder = data, .echoLog = false});
  // This engine has no script driver, so nothing could answer a prompt: the sign-in must come from
  // the kept account.
  std::optional<bool> answer;
  engine.gameServices().authenticate(false, [&](bool ok) { answer = ok; });
  engine.step();
  EXPECT_EQ(answer, true);
  EXPECT_EQ(engine.gameServices().displayName(), "Ann Lee");
}

TEST_F(AppCommandsTest, FailureAndCancelRefuseTheSignInAndBadAnswersAreErrors) {
  AppEngine engine({.seed = 1, .dataFolder = data, .echoLog = false});
  headless::ScriptDriver driver(engine);
  addAppCommands(driver, engine);
  for (const char* line : {"gameservices failure", "gameservices cancel"}) {
    std::optional<bool> answer;
    ASSERT_TRUE(driver.execute(line)->ok);  // answered ahead of the prompt
    engine.gameServices().authenticate(true, [&](bool ok) { answer = ok; });
    engine.step();
    EXPECT_EQ(answer, false) << line;
  }
  // A refused sign-in must leave no account file, or the next start would find something to sign
  // in with.
  EXPECT_FALSE(fs::exists(data / "gameservices.json"));
  // In order: no answer at all, a name without an id, an empty name, an unknown answer, and a word
  // too many.
  for (const char* line : {"gameservices", "gameservices success Ann", "gameservices success \"\" 3",
                           "gameservices maybe", "gameservices failure now"})
    EXPECT_FALSE(driver.execute(line)->ok) << line;
}

TEST_F(AppCommandsTest, AScriptAnswersTheStoresConfirmationAndEndsTheAdvertVideos) {
  AppConfig config;
  config.products = {{"gold_550", "550 Gold", 550, 499}};
  AppEngine engine({.seed = 1, .dataFolder = data, .config = config, .echoLog = false});
  headless::ScriptDriver driver(engine);
  addAppCommands(driver, engine);
  std::vector<std::string> results;
  // A completed purchase is not yet a valid one: forge also arrives here, and only verify tells
  // its receipt from a real one.
  engine.store().completed.add([&](const StoreProduct& p, const PurchaseReceipt& r) {
    results.push_back(std::string(engine.store().verify(r) ? "verified " : "forged ") + p.id);
  });
  engine.store().failed.add([&](const StoreProduct& p, PurchaseFailureReason why) {
    results.push_back(std::string(failureReasonName(why)) + " " + p.id);
  });
  for (const char* answer : {"complete", "forge", "replay", "fail", "cancel"}) {
    engine.store().purchase("gold_550");
    // One step brings the purchase to its confirmation and the next one, after the answer,
    // delivers the result. The store must be idle again before the following round can buy.
    engine.step();
    EXPECT_EQ(driver.execute("store state")->value, "confirming gold_550");
    ASSERT_TRUE(driver.execute(std::string("store ") + answer)->ok);
    engine.step();
    EXPECT_EQ(driver.execute("store state")->value, "idle");
  }
  EXPECT_EQ(results, (std::vector<std::string>{"verified gold_550", "forged gold_550", "verified gold_550",
                                               "PaymentDeclined gold_550", "UserCancelled gold_550"}));
  EXPECT_FALSE(driver.execute("store buy")->ok);

  std::vector<std::string> ended;
  engine.adverts().finished.add([&](const std::string& p, AdvertResult r) {
    ended.push_back(p + " " + std::string(advertResultName(r)));
  });
  engine.adverts().initialize("5612801", false);
  EXPECT_EQ(driver.execute("advert ready Rewarded_Android yes")->value, "ready");
  engine.adverts().show("Rewarded_Android");
  engine.step();
  EXPECT_EQ(driver.execute("advert state")->value, "showing Rewarded_Android");
  ASSERT_TRUE(driver.execute("advert skip")->ok);
  engine.step();
  EXPECT_EQ(driver.execute("advert state")->value, "idle");
  EXPECT_EQ(driver.execute("advert ready Rewarded_Android no")->value, "not-ready");
  // Exactly one entry: the skipped video is reported once, and changing the readiness afterwards
  // reports nothing.
  EXPECT_EQ(ended, std::vector<std::string>{"Rewarded_Android Skipped"});
  for (const char* bad : {"advert", "advert watch", "advert ready Rewarded_Android maybe"})
    EXPECT_FALSE(driver.execute(bad)->ok) << bad;
}

}  // namespace
}  // namespace plat::app
