#include "frontend/sign_in_dialog.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/headless/script_driver.h"

using namespace plat;

namespace {

namespace fs = std::filesystem;

// The dialog played as a player would: taps and typing through the engine's input and event
// system, on the desktop game services of a real data folder.
class SignInDialogTest : public testing::Test {
 protected:
  void SetUp() override {
    engine.setFrameHook([this](float) { dialog.update(); });
    engine.world().createScene("Game");
  }
  void TearDown() override {
    engine.setFrameHook(nullptr);
    fs::remove_all(data);
  }
  std::string run(const std::string& line) { return driver.reply(line); }
  // Starts a prompted sign-in and steps until the dialog shows.
  void prompt() {
    services.authenticate(true, [this](bool ok) { answers.push_back(ok); });
    engine.steps(2);
  }

  fs::path data = fs::temp_directory_path() / ("sniper-dialog-" + std::to_string(::getpid()));
  headless::Engine engine{{.dataFolder = data, .echoLog = false}};
  DesktopGameServices& services = engine.world().addSystem<DesktopGameServices>(data);
  frontend::SignInDialog dialog{engine.world(), services};
  headless::ScriptDriver driver{engine};
  std::vector<bool> answers;
};

TEST_F(SignInDialogTest, OkSignsInAsTheTypedNameAndKeepsTheIdentity) {
  EXPECT_FALSE(dialog.isOpen());
  prompt();
  ASSERT_TRUE(dialog.isOpen());
  EXPECT_EQ(run("text **/SignInCanvas/Panel/Title"), "ok Sign in to game services");
  EXPECT_EQ(run("tap **/SignInCanvas/Panel/OK"), "ok");  // no name yet: nothing happens
  EXPECT_TRUE(answers.empty());
  EXPECT_EQ(run("tap **/SignInCanvas/Panel/Name"), "ok");
  EXPECT_EQ(run("type \"  Ann Lee \""), "ok");
  EXPECT_EQ(run("tap **/SignInCanvas/Panel/OK"), "ok");
  engine.steps(2);
  EXPECT_EQ(answers, std::vector<bool>{true});
  EXPECT_FALSE(dialog.isOpen());
  EXPECT_EQ(services.displayName(), "Ann Lee");
  EXPECT_TRUE(services.userId().starts_with("desktop-"));
  auto kept = DesktopGameServices::parseIdentity(*DataFolder(data).readText("gameservices.json"));
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept->displayName, "Ann Lee");
  EXPECT_EQ(kept->userId, services.userId());
  // The dialog's scene goes with it.
  engine.steps(5);
  EXPECT_EQ(run("scenes"), "ok Game");
}

TEST_F(SignInDialogTest, CancelRefusesAndALaterPromptOpensItAgain) {
  prompt();
  EXPECT_EQ(run("tap **/SignInCanvas/Panel/Cancel"), "ok");
  engine.steps(2);
  EXPECT_EQ(answers, std::vector<bool>{false});
  EXPECT_FALSE(dialog.isOpen());
  EXPECT_FALSE(fs::exists(data / "gameservices.json"));
  prompt();
  EXPECT_TRUE(dialog.isOpen());
  EXPECT_EQ(run("exists **/SignInCanvas/Panel/Name"), "ok true");
}

}  // namespace

// OK reaches the services as the player's answer, with the typed name and the drawn account id.
TEST_F(SignInDialogTest, OkIsThePlayersAnswerWithTheNameAndANewId) {
  std::vector<PlayerAnswer> heard;
  services.setPlayerTap([&](const PlayerAnswer& a) {
    heard.push_back(a);
    return true;
  });
  prompt();
  EXPECT_EQ(run("tap **/SignInCanvas/Panel/Name"), "ok");
  EXPECT_EQ(run("type \" Ann Lee\""), "ok");
  EXPECT_EQ(run("tap **/SignInCanvas/Panel/OK"), "ok");
  engine.steps(2);
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_EQ(heard[0].service, "gameservices");
  ASSERT_EQ(heard[0].words.size(), 3u);
  EXPECT_EQ(heard[0].words[0], "success");
  EXPECT_EQ(heard[0].words[1], "Ann Lee");
  EXPECT_EQ(heard[0].words[2], services.userId());
  EXPECT_EQ(answers, std::vector<bool>{true});
}
