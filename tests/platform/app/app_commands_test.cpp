#include "platform/app/app_commands.h"

#include <gtest/gtest.h>
#include <unistd.h>

namespace plat::app {
namespace {

namespace fs = std::filesystem;

class AppCommandsTest : public testing::Test {
 protected:
  void SetUp() override {
    data = fs::temp_directory_path() / ("sniper-app-commands-" + std::to_string(::getpid()));
    fs::remove_all(data);
    fs::create_directories(data);
  }
  void TearDown() override { fs::remove_all(data); }
  fs::path data;
};

TEST_F(AppCommandsTest, AScriptAnswersThePromptedSignInAndTheAccountIsKept) {
  {
    AppEngine engine({.seed = 1, .dataFolder = data, .echoLog = false});
    headless::ScriptDriver driver(engine);
    addAppCommands(driver, engine);
    std::optional<bool> answer;
    engine.gameServices().authenticate(true, [&](bool ok) { answer = ok; });
    engine.steps(3);
    EXPECT_FALSE(answer);  // the prompt waits for the player
    EXPECT_EQ(driver.execute("gameservices state")->value, "signed-out prompt");
    ASSERT_TRUE(driver.execute("gameservices success \"Ann Lee\" p-17")->ok);
    engine.step();
    EXPECT_EQ(answer, true);
    EXPECT_EQ(driver.execute("gameservices state")->value, "signed-in Ann Lee p-17");
  }
  // The next start signs in without asking.
  AppEngine engine({.seed = 1, .dataFolder = data, .echoLog = false});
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
  EXPECT_FALSE(fs::exists(data / "gameservices.json"));
  for (const char* line : {"gameservices", "gameservices success Ann", "gameservices success \"\" 3",
                           "gameservices maybe", "gameservices failure now"})
    EXPECT_FALSE(driver.execute(line)->ok) << line;
}

}  // namespace
}  // namespace plat::app
