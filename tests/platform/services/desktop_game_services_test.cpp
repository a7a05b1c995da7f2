/*
 * Checks sign-in through a desktop service that keeps its identity in gameservices.json, and
 * through a scripted one that takes queued answers. In both, authenticate only records the
 * request, and the callback comes during a later frame. A silent request is settled from the file
 * or the queue, while a prompt stays open until somebody answers it. The tests count frames and
 * look at the file to check both the answer and what is kept.
 */
#include "platform/services/desktop_game_services.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include "platform/headless/log_capture.h"

namespace plat {
namespace {

namespace fs = std::filesystem;
using Answer = DesktopGameServices::Answer;

class DesktopGameServicesTest : public testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run at the same time out of each other's folder.
    data = fs::temp_directory_path() / ("sniper-gs-" + std::to_string(::getpid()));
    fs::remove_all(data);
    fs::create_directories(data);
  }
  void TearDown() override { fs::remove_all(data); }
  // Adds a new service to the world, so a test calls it once and keeps the reference.
  DesktopGameServices& services() { return world.addSystem<DesktopGameServices>(data); }
  void identity(const std::string& text) { std::ofstream(data / "gameservices.json") << text; }
  // One sign-in; nullopt while unanswered after `frames` frames.
  std::optional<bool> signIn(DesktopGameServices& s, bool prompt, int frames = 1) {
    std::optional<bool> answer;
    s.authenticate(prompt, [&answer](bool ok) { answer = ok; });
    EXPECT_FALSE(answer);  // never inside the call
    for (int i = 0; i < frames; ++i) world.step(1.f / 60);
    return answer;
  }
  World world;
  fs::path data;
};

TEST_F(DesktopGameServicesTest, ASilentSignInTakesOnlyAWellFormedIdentityFile) {
  struct Case {
    std::optional<std::string> file;
    bool signedIn;
  };
  // Only the first entry is a valid identity. The others are a missing, empty or cut-off file, an
  // array in place of an object, a missing or empty field, a number as id, an unknown key, a line
  // break in the name and a name of 200 characters.
  const Case cases[] = {
      {R"({"displayName": "Ann", "userId": "g-1"})", true},
      {std::nullopt, false},
      {"", false},
      {"{", false},
      {R"(["Ann", "g-1"])", false},
      {R"({"displayName": "Ann"})", false},
      {R"({"displayName": "", "userId": "g-1"})", false},
      {R"({"displayName": "Ann", "userId": 7})", false},
      {R"({"displayName": "Ann", "userId": "g-1", "admin": true})", false},
      {R"({"displayName": "Ann\nLee", "userId": "g-1"})", false},
      {R"({"displayName": ")" + std::string(200, 'a') + R"(", "userId": "g-1"})", false},
  };
  for (const auto& c : cases) {
    fs::remove(data / "gameservices.json");
    if (c.file) identity(*c.file);
    // The service runs here without a world, so beginFrameInput is called by hand to deliver the
    // answer. A new service for each case keeps an earlier sign-in from leaking into the next.
    DesktopGameServices s(data);
    std::optional<bool> answer;
    s.authenticate(false, [&](bool ok) { answer = ok; });
    s.beginFrameInput();
    EXPECT_EQ(answer, c.signedIn) << c.file.value_or("(none)");
    EXPECT_EQ(s.isAuthenticated(), c.signedIn);
    EXPECT_EQ(s.displayName(), c.signedIn ? "Ann" : "");
    EXPECT_EQ(s.userId(), c.signedIn ? "g-1" : "");
  }
  // A directory in the file's place is no identity either.
  fs::remove(data / "gameservices.json");
  // A path that exists but cannot be read as a file must end as a plain refusal, not as an
  // exception.
  fs::create_directory(data / "gameservices.json");
  DesktopGameServices s(data);
  std::optional<bool> answer;
  s.authenticate(false, [&](bool ok) { answer = ok; });
  s.beginFrameInput();
  EXPECT_EQ(answer, false);
}

TEST_F(DesktopGameServicesTest, APromptedSignInWaitsForTheAnswerAndSuccessKeepsTheIdentity) {
  DesktopGameServices& s = services();
  std::optional<bool> answer;
  s.authenticate(true, [&](bool ok) { answer = ok; });
  // Unlike a silent request, which is settled in one frame, the prompt must outlast any number of
  // frames without an answer.
  for (int i = 0; i < 5; ++i) world.step(1.f / 60);
  EXPECT_FALSE(answer);
  EXPECT_TRUE(s.promptOpen());
  s.answerPrompt(Answer::Success, {"Ann", "g-1"});
  world.step(1.f / 60);
  EXPECT_EQ(answer, true);
  EXPECT_FALSE(s.promptOpen());
  // Reading the file back shows that the success was written to disk and not only held in memory.
  EXPECT_EQ(DesktopGameServices::parseIdentity(*DataFolder(data).readText("gameservices.json"))->userId,
            "g-1");
  // Signing out ends the session but leaves the file, which is why the silent sign-in that follows
  // succeeds without a prompt.
  s.signOut();
  EXPECT_FALSE(s.isAuthenticated());
  EXPECT_EQ(signIn(s, false), true);  // the kept identity
}

TEST_F(DesktopGameServicesTest, FailureAndCancelLeaveNoIdentity) {
  DesktopGameServices& s = services();
  for (Answer a : {Answer::Failure, Answer::Cancel}) {
    // The answer is given before the prompt exists and is kept for the next one, so the request
    // below is settled within a single frame.
    s.answerPrompt(a);
    EXPECT_EQ(signIn(s, true), false);
    EXPECT_FALSE(s.isAuthenticated());
  }
  // A success with an account no sign-in could give is a failure too.
  s.answerPrompt(Answer::Success, {"", "g-1"});
  EXPECT_EQ(signIn(s, true), false);
  // None of the three refused attempts may write the file; otherwise the silent sign-in below
  // would succeed.
  EXPECT_FALSE(fs::exists(data / "gameservices.json"));
  EXPECT_EQ(signIn(s, false), false);
}

TEST_F(DesktopGameServicesTest, TheDebugLogIsOffUnlessSwitchedOn) {
  DesktopGameServices& s = services();
  identity(R"({"displayName": "Ann", "userId": "g-1"})");
  // The capture starts before the first sign-in, so the line expected at the end can be shown to
  // be absent while the switch is off.
  headless::LogCapture log;
  signIn(s, false);
  EXPECT_FALSE(log.contains("game services"));
  s.setDebugLog(true);
  signIn(s, false);
  EXPECT_TRUE(log.contains("game services: signed in silently"));
}

TEST(ScriptedGameServices, TakesQueuedAnswersInOrderAndAPromptWaitsForOne) {
  World world;
  auto& s = world.addSystem<ScriptedGameServices>();
  s.setAccount({"Bo", "7"});
  std::vector<bool> answers;
  auto done = [&](bool ok) { answers.push_back(ok); };
  s.authenticate(false, done);  // none queued: a silent sign-in fails
  world.step(1.f / 60);
  EXPECT_EQ(answers, std::vector<bool>{false});
  s.authenticate(true, done);  // a prompt waits
  world.step(1.f / 60);
  EXPECT_EQ(answers.size(), 1u);
  s.queueAnswer(ScriptedGameServices::Answer::Success);
  s.queueAnswer(ScriptedGameServices::Answer::Cancel);
  // Two answers are queued but only one request is open: the success goes to it, and the cancel
  // stays for the next authenticate.
  world.step(1.f / 60);
  EXPECT_EQ(answers, (std::vector<bool>{false, true}));
  EXPECT_EQ(s.displayName(), "Bo");
  s.authenticate(true, done);
  world.step(1.f / 60);
  EXPECT_EQ(answers, (std::vector<bool>{false, true, false}));
  // The cancelled prompt also ends the sign-in that the earlier success had set up.
  EXPECT_FALSE(s.isAuthenticated());
  // Each request is recorded by its prompt flag, whether or not it succeeded.
  EXPECT_EQ(s.requests(), (std::vector<bool>{false, true, true}));
}

}  // namespace
}  // namespace plat
