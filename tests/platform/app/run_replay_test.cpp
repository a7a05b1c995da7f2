// A recorded run of the application engine plays back the same without its devices or server;
// a changed recording is caught where it first differs.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/app/app_engine.h"
#include "platform/core/application.h"
#include "platform/core/random.h"
#include "platform/input/input.h"
#include "platform/input/input_driver.h"
#include "platform/net/http_system.h"
#include "platform/scene/component.h"

namespace plat::app {
namespace {

namespace fs = std::filesystem;

// Moves to the first finger, steps by a random amount, stamps the calendar clock and, once, asks
// a server that is not there: everything a replay must give back the same.
class Wanderer : public ComponentT<Wanderer> {
 public:
  static constexpr std::string_view kTypeName = "Wanderer";
  void update() override {
    Vec3 p = object().transform().position();
    if (Input::touchCount() > 0) p.y += Input::getTouch(0).position.x;
    p.z += Random::value() + World::current().clock().delta;
    p.x += float(WallClock::now().time_since_epoch().count() % 7);
    object().transform().setPosition(p);
    if (!asked) {
      asked = true;
      net::HttpSystem::of(World::current())
          .client()
          .post({"http://127.0.0.1:1/GetData.php", {{"key", Application::config().accessKey}, {"type", "1"}}},
                [this](net::FormResult r) { answer = net::outcomeName(r.outcome); });
    }
    if (!answer.empty()) object().setName("Wanderer " + answer);
  }
  bool asked = false;
  std::string answer;
};

std::string folder(const std::string& name) {
  fs::path p = fs::temp_directory_path() / ("sniper-replay-" + std::to_string(::getpid()) + "-" + name);
  fs::remove_all(p);
  fs::create_directories(p);
  return p.string();
}

std::string fileText(const std::string& path) {
  std::ifstream in(path);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Steps a run: a device's touches, a script's tap and clock commands; the recorded run's hash.
std::uint64_t play(AppEngine& engine) {
  engine.world().createObjectIn(engine.world().createScene("Test"), "Wanderer").addComponent<Wanderer>();
  InputDriver device(engine.world());
  headless::ScriptDriver driver(engine);
  if (auto* r = engine.recorder()) driver.setObserver(r->scriptObserver());
  if (auto* r = engine.replayer()) driver.setObserver(r->scriptObserver());
  std::istringstream script("step 10\nclock advance 3600\n# a comment\nstep 30\n");
  if (engine.replayer()) script.str(engine.replayer()->scriptText());
  for (int i = 0; i < 5; ++i) {
    if (!engine.replayer()) device.touchDown(0, {100.f + float(i), 200});
    engine.steps(3);
    if (!engine.replayer()) device.touchUp(0, {100.f + float(i), 200});
    if (!engine.replayer()) device.focus(i % 2 == 0);
    engine.steps(3);
  }
  driver.run(script, std::cout);
  for (int i = 0; i < 200 && net::HttpSystem::of(engine.world()).client().inFlight() > 0; ++i) {
    if (engine.replayer() && engine.replayer()->frame() >= engine.replayer()->recordedFrames()) break;
    engine.step();
  }
  return engine.finishRun(0);
}

TEST(RunReplay, PlaysARecordedRunBackWithoutItsDevicesToTheSameFingerprint) {
  std::string dir = folder("same");
  AppEngineConfig record{.seed = std::nullopt, .echoLog = false};
  record.recordFile = dir + "/run.rec";
  record.recordOptions = {"--headless"};
  record.config.accessKey = "the-secret-key";
  std::uint64_t recorded = 0;
  {
    AppEngine engine(record);
    recorded = play(engine);
  }
  std::string text = fileText(record.recordFile);
  EXPECT_EQ(text.find("the-secret-key"), std::string::npos) << "the key is never written";
  EXPECT_NE(text.find("\na 1 2 0"), std::string::npos) << "the failed answer is kept:\n" << text;

  auto replayer = std::make_shared<RunReplayer>(readRecordingFile(record.recordFile));
  AppEngineConfig again{.echoLog = false};
  again.replay = replayer;
  again.config.accessKey = "a stand-in";
  AppEngine engine(again);
  EXPECT_EQ(play(engine), recorded);
  EXPECT_EQ(replayer->divergence(), "");
  EXPECT_EQ(replayer->frame(), replayer->recordedFrames());
}

TEST(RunReplay, AChangedRecordingIsCaughtWhereItFirstDiffers) {
  std::string dir = folder("changed");
  AppEngineConfig record{.seed = 7, .echoLog = false};
  record.recordFile = dir + "/run.rec";
  {
    AppEngine engine(record);
    play(engine);
  }
  std::string text = fileText(record.recordFile);
  struct Case {
    std::string from, to, divergence;
  };
  const Case cases[] = {
      {"\ni 0 0 102 200", "\ni 0 0 902 200", "fingerprint"},                      // a touch moved
      {"\ns clock\\sadvance\\s3600", "\ns clock\\sadvance\\s60", "fingerprint"},  // the script changed
      {"\nseed 7\n", "\nseed 8\n", "fingerprint"},                                // another seed
      {"\nf 0.016666668\n", "\nf 0.02\n", "fingerprint"},                         // a frame's time
      {"\nr ok\\s\n", "\nr ok\\sother\n", "the reply is \"ok \", the recording's \"ok other\""},
      {"\na 1 2 0", "\na 9 2 0", "answers server request 9, which this run did not send"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.to);
    std::string changed = text;
    auto at = changed.find(c.from);
    ASSERT_NE(at, std::string::npos) << text;
    changed.replace(at, c.from.size(), c.to);
    std::istringstream in(changed);
    auto replayer = std::make_shared<RunReplayer>(readRecording(in));
    AppEngineConfig again{.echoLog = false};
    again.replay = replayer;
    AppEngine engine(again);
    play(engine);
    EXPECT_NE(replayer->divergence().find(c.divergence), std::string::npos) << replayer->divergence();
    EXPECT_TRUE(engine.stopReason().has_value());
  }
}

TEST(RunReplay, ARecordingWithAnEntryThatCannotBePlayedIsRefusedBeforeTheRun) {
  const std::string head = "sniper-recording 1\nseed 1\nrun\nf 0.016\n";
  const std::pair<std::string, std::string> cases[] = {
      {"i 99 0 1 2 \\e\n", "is not an input event"},
      {"i 0 0 nan 2 \\e\n", "is not an input event"},
      {"a 1 7 200 \\e \\e\n", "an unknown answer outcome 7"},
      {"p 1\n", "has 1 words, not 2"},
      {"c soon\n", "\"soon\" is not a number"},
      {"s tap\\nquit\n", "a script command holds a line break"},
  };
  for (const auto& [entry, reason] : cases) {
    std::istringstream in(head + entry + "end 0 0000000000000000\n");
    Recording recording = readRecording(in);
    try {
      RunReplayer replayer(std::move(recording));
      ADD_FAILURE() << "played: " << entry;
    } catch (const RecordingError& e) {
      EXPECT_NE(std::string(e.what()).find(reason), std::string::npos) << e.what();
    }
  }
}

}  // namespace
}  // namespace plat::app
