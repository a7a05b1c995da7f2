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
#include "platform/render/render_system.h"
#include "platform/scene/component.h"

namespace plat::app {
namespace {

namespace fs = std::filesystem;

// Moves to the first finger, steps by a random amount, stamps the calendar clock and, once, asks
// a server that is not there: everything a replay must give back the same.
class Wanderer : public ComponentT<Wanderer> {
 public:
  static constexpr std::string_view kTypeName = "Wanderer";
  // Each source of change goes into the position, so a replay that gives back a different touch,
  // random number, frame time or clock reading moves the object and changes the run's hash.
  void update() override {
    Vec3 p = object().transform().position();
    if (Input::touchCount() > 0) p.y += Input::getTouch(0).position.x;
    p.z += Random::value() + World::current().clock().delta;
    // Takes the clock's raw count modulo 7, a step of 0 to 6, so even tiny differences in the time
    // read can show in the position, while the float stays small enough to keep them.
    p.x += float(WallClock::now().time_since_epoch().count() % 7);
    object().transform().setPosition(p);
    if (!asked) {
      // Set before the request goes out, so there is one request however many frames its answer
      // takes. The callback holds this component's address, so the component has to live until the
      // answer is in.
      asked = true;
      net::HttpSystem::of(World::current())
          .client()
          .post({"http://127.0.0.1:1/GetData.php", {{"key", Application::config().accessKey}, {"type", "1"}}},
                [this](net::FormResult r) { answer = net::outcomeName(r.outcome); });
    }
    // Puts the answer into the world itself, in the frame after which it is known, rather than
    // leaving it in a private field.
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

// A file that can't be opened gives an empty text, which then fails the searches made in it.
std::string fileText(const std::string& path) {
  std::ifstream in(path);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Steps a run: a device's touches, a script's tap and clock commands; the recorded run's hash.
std::uint64_t play(AppEngine& engine) {
  // The recorded run and its replay go through this same function, so the scene, the object and
  // the component are created in the same order both times.
  engine.world().createObjectIn(engine.world().createScene("Test"), "Wanderer").addComponent<Wanderer>();
  InputDriver device(engine.world());
  headless::ScriptDriver driver(engine);
  // An engine has a recorder, a replayer or neither. The observer is set before any script runs,
  // so it sees every command and reply: the recorder writes them down, the replayer compares them.
  if (auto* r = engine.recorder()) driver.setObserver(r->scriptObserver());
  if (auto* r = engine.replayer()) driver.setObserver(r->scriptObserver());
  std::istringstream script("step 10\nclock advance 3600\n# a comment\nstep 30\n");
  // A replay runs the commands held in the recording instead of the text above, so an edited
  // command really changes the replayed run.
  if (engine.replayer()) script.str(engine.replayer()->scriptText());
  // Five rounds of six steps make 30 frames, with the finger at x = 100 to 104. In a replay the
  // device calls are left out but the steps stay, so the touches can only come from the recording.
  // The script then adds 10 and 30 frames.
  for (int i = 0; i < 5; ++i) {
    if (!engine.replayer()) device.touchDown(0, {100.f + float(i), 200});
    engine.steps(3);
    if (!engine.replayer()) device.touchUp(0, {100.f + float(i), 200});
    if (!engine.replayer()) device.focus(i % 2 == 0);
    engine.steps(3);
  }
  driver.run(script, std::cout);
  // Waits for the server's answer, but for 200 frames at most so that a lost one can't hang the
  // test. How many frames this takes varies between runs, so a replay also stops at the number of
  // frames recorded.
  for (int i = 0; i < 200 && net::HttpSystem::of(engine.world()).client().inFlight() > 0; ++i) {
    if (engine.replayer() && engine.replayer()->frame() >= engine.replayer()->recordedFrames()) break;
    engine.step();
  }
  return engine.finishRun(0);
}

TEST(RunReplay, PlaysARecordedRunBackWithoutItsDevicesToTheSameFingerprint) {
  std::string dir = folder("same");
  // No seed is given, so the engine picks one. The replay below names none either and can match
  // only if the recording kept it.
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
  // The first number is the request and the second the outcome, so this is the answer to request
  // 1. It has to be in the file because the replay doesn't ask the server again.
  EXPECT_NE(text.find("\na 1 2 0"), std::string::npos) << "the failed answer is kept:\n" << text;

  auto replayer = std::make_shared<RunReplayer>(readRecordingFile(record.recordFile));
  AppEngineConfig again{.echoLog = false};
  again.replay = replayer;
  // Another key than in the recorded run: the hash must still match, so a recording can be played
  // without knowing the key.
  again.config.accessKey = "a stand-in";
  {
    AppEngine engine(again);
    EXPECT_EQ(play(engine), recorded);
    EXPECT_EQ(replayer->divergence(), "");
    // Equal hashes alone could hide a replay that ended early; this shows that it reached the last
    // recorded frame.
    EXPECT_EQ(replayer->frame(), replayer->recordedFrames());
  }

  // The same run as the first format kept it (no screen size) still plays back the same.
  std::string first = text;
  ASSERT_TRUE(first.starts_with("sniper-recording 2\n"));
  // Only changing the version isn't enough: format 1 refuses w entries, so the screen line has to
  // go as well.
  first.replace(0, std::string("sniper-recording 2").size(), "sniper-recording 1");
  auto screen = first.find("\nw 1920 1080\n");
  ASSERT_NE(screen, std::string::npos) << first;
  // The erased part starts with the line break before the w and stops short of the one after it,
  // which then ends the previous line.
  first.erase(screen, std::string("\nw 1920 1080").size());
  std::istringstream in(first);
  auto old = std::make_shared<RunReplayer>(readRecording(in));
  again.replay = old;
  AppEngine engine(again);
  EXPECT_EQ(play(engine), recorded);
  EXPECT_EQ(old->divergence(), "");
}

TEST(RunReplay, AChangedRecordingIsCaughtWhereItFirstDiffers) {
  std::string dir = folder("changed");
  // A fixed seed, so that the text "seed 7" is there for one of the cases to replace.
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
  // A change to the input, the script, the seed or a frame's time still plays, but leads to
  // another world and shows up in the fingerprint. A changed reply or an answer to a request that
  // was never sent is named directly. The touch at x = 102 is the one of the third round.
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
    // Stops here if the text to change isn't in the recording; otherwise an unchanged recording
    // would be played and the case would test nothing.
    ASSERT_NE(at, std::string::npos) << text;
    // Replaces the first match only, so a single frame gets the time 0.02 and the others keep
    // theirs.
    changed.replace(at, c.from.size(), c.to);
    std::istringstream in(changed);
    auto replayer = std::make_shared<RunReplayer>(readRecording(in));
    AppEngineConfig again{.echoLog = false};
    again.replay = replayer;
    AppEngine engine(again);
    play(engine);
    EXPECT_NE(replayer->divergence().find(c.divergence), std::string::npos) << replayer->divergence();
    // A divergence also asks the run to stop, so a caller that steps the engine can end there and
    // not play on with a different world.
    EXPECT_TRUE(engine.stopReason().has_value());
  }
}

TEST(RunReplay, ARecordingWithAnEntryThatCannotBePlayedIsRefusedBeforeTheRun) {
  const std::string head = "sniper-recording 2\nseed 1\nrun\nf 0.016\n";
  // All of these are well-formed lines with a known kind, so reading accepts them; it is their
  // content that can't be played: a wrong number of words, a value that isn't finite or in range,
  // or an unknown service.
  const std::pair<std::string, std::string> cases[] = {
      {"i 99 0 1 2 \\e\n", "is not an input event"},
      {"i 0 0 nan 2 \\e\n", "is not an input event"},
      {"a 1 7 200 \\e \\e\n", "an unknown answer outcome 7"},
      {"p 1\n", "has 1 words, not 2"},
      {"c soon\n", "\"soon\" is not a number"},
      {"s tap\\nquit\n", "a script command holds a line break"},
      {"w 1280\n", "has 1 words, not 2 or 6"},
      {"w 0 720\n", "is not a screen size"},
      {"w 1280 720 0 0 inf 700\n", "is not a screen size"},
      {"q store\n", "has 1 words, not 2 or more"},
      {"q bank pay\n", "answers no service"},
  };
  for (const auto& [entry, reason] : cases) {
    std::istringstream in(head + entry + "end 0 0000000000000000\n");
    // Read outside the try block on purpose: an error thrown here would fail the test, which shows
    // that the refusal comes from the replayer's constructor, before any engine exists.
    Recording recording = readRecording(in);
    try {
      RunReplayer replayer(std::move(recording));
      ADD_FAILURE() << "played: " << entry;
    } catch (const RecordingError& e) {
      EXPECT_NE(std::string(e.what()).find(reason), std::string::npos) << e.what();
    }
  }
}

// A run in which the player answers the services' questions in the window's own dialogs, played by
// a stand-in for them: after frame `signInAt` the sign-in prompt's OK (with a new account id, as the
// dialog draws one), after frame `storeAt` the purchase confirmation's Cancel. The window is
// resized once. Returns what the game heard and when.
struct Answered {
  // Stays -1 if the game never heard the answer; real frames count from 1.
  int signedInFrame = -1, purchaseFrame = -1;
  std::string userId;
  std::uint64_t hash = 0;
};
Answered answeringRun(AppEngine& engine, int signInAt, int storeAt, const std::string& newId) {
  Answered seen;
  int frame = 0;
  engine.world().createObjectIn(engine.world().createScene("Test"), "Wanderer").addComponent<Wanderer>();
  // The callback runs while a frame is being stepped, before the hook has counted that frame,
  // hence the + 1. An answer given after frame 4 is heard with the counter still at 4 and is noted
  // as frame 5.
  engine.gameServices().authenticate(true, [&](bool ok) {
    if (ok) seen.signedInFrame = frame + 1;
  });
  engine.store().failed.add(
      [&](const StoreProduct&, PurchaseFailureReason) { seen.purchaseFrame = frame + 1; });
  engine.store().purchase("gold");
  // The hook counts a frame first and then answers, so the answers fall between two frames, as
  // they do with a real dialog. Passing -1 for signInAt or storeAt turns that answer off, since
  // the counter never has that value.
  engine.setFrameHook([&](float) {
    ++frame;
    if (frame == signInAt)
      engine.gameServices().playerAnswer(DesktopGameServices::Answer::Success, {"Ann", newId});
    if (frame == storeAt) engine.store().playerAnswer(DesktopStore::Answer::Cancel);
    // A replay doesn't resize here, so its screen can get the size 1280 by 720 only from the
    // recorded entry.
    if (frame == 5 && !engine.replayer()) {
      RenderSystem::of(engine.world()).screenWidth = 1280;
      RenderSystem::of(engine.world()).screenHeight = 720;
    }
  });
  // Ends early when the replay asks to stop at a divergence, which keeps the first difference as
  // the reported one.
  for (int i = 0; i < 30 && !engine.stopReason(); ++i) engine.step();
  // The hook refers to local variables of this function, so it must be gone before they are.
  engine.setFrameHook(nullptr);
  seen.userId = engine.gameServices().userId();
  seen.hash = engine.finishRun(0, true);
  return seen;
}

// Shared by the recorded run and the replays, so that both sell the same product; without it the
// purchase of "gold" would have nothing to find.
AppEngineConfig answeringConfig() {
  AppEngineConfig c{.seed = 3, .echoLog = false};
  c.config.products = {{"gold", "550 Gold", 550, 499}};
  return c;
}

TEST(RunReplay, ThePlayersAnswersInTheWindowsDialogsAndTheScreenSizeComeBackAtTheirFrames) {
  std::string dir = folder("answers");
  AppEngineConfig record = answeringConfig();
  record.recordFile = dir + "/run.rec";
  Answered recorded;
  {
    AppEngine engine(record);
    recorded = answeringRun(engine, 4, 9, "desktop-recorded");
  }
  EXPECT_EQ(recorded.signedInFrame, 5) << "the services take an answer in the next frame";
  EXPECT_EQ(recorded.purchaseFrame, 10);
  std::string text = fileText(record.recordFile);
  EXPECT_TRUE(text.starts_with("sniper-recording 2\n"));
  EXPECT_NE(text.find("\nq gameservices success Ann desktop-recorded\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\nq store cancel\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\nw 1280 720\n"), std::string::npos) << text;

  // Plays a recording, possibly an edited one, and returns what the game heard together with the
  // divergence text. With dialogs the hook answers again and the replayer is told to compare those
  // answers with the recorded ones; it must be told before the engine starts.
  auto replay = [&](const std::string& recording, int signInAt, int storeAt, bool dialogs) {
    std::istringstream in(recording);
    auto replayer = std::make_shared<RunReplayer>(readRecording(in));
    if (dialogs) replayer->expectDialogAnswers();
    AppEngineConfig again = answeringConfig();
    again.replay = replayer;
    AppEngine engine(again);
    std::pair<Answered, std::string> out;
    // Without dialogs nothing answers in the replay: the recorded answers alone are given.
    out.first = answeringRun(engine, dialogs ? signInAt : -1, dialogs ? storeAt : -1, "desktop-drawn-again");
    out.second = replayer->divergence();
    // A run that diverged may have stopped before the resize after frame 5, so the size is checked
    // only for a run that matched.
    if (out.second.empty()) {
      EXPECT_EQ(RenderSystem::of(engine.world()).screenWidth, 1280);
      EXPECT_EQ(RenderSystem::of(engine.world()).screenHeight, 720);
    }
    return out;
  };
  for (bool dialogs : {true, false}) {
    SCOPED_TRACE(dialogs ? "the replay's dialogs answer" : "no dialogs in the replay");
    auto [same, divergence] = replay(text, 4, 9, dialogs);
    EXPECT_EQ(divergence, "");
    EXPECT_EQ(same.signedInFrame, recorded.signedInFrame);
    EXPECT_EQ(same.purchaseFrame, recorded.purchaseFrame);
    EXPECT_EQ(same.userId, "desktop-recorded") << "the recorded account, not the one drawn again";
    EXPECT_EQ(same.hash, recorded.hash);
  }

  struct Case {
    std::string recording;
    int signInAt, storeAt;
    std::string divergence;
  };
  std::string noSignIn = text;
  // The search starts at the q and the length includes the line break, so exactly one whole line
  // disappears.
  noSignIn.erase(noSignIn.find("q gameservices"),
                 std::string("q gameservices success Ann desktop-recorded\n").size());
  // In order: answered too early, at frame 2 instead of 4, which is caught at once; too late,
  // which is caught in frame 5, when the answer due in frame 4 hasn't come; answered where the
  // recording holds a different next answer; and never answered, which is caught in frame 10, one
  // after the store's answer was due.
  const Case cases[] = {
      {text, 2, 9,
       "frame 2: the player answers \"gameservices success Ann desktop-drawn-again\" here; the recording's "
       "next "
       "answer is \"gameservices success Ann desktop-recorded\" in frame 4"},
      {text, 6, 9,
       "frame 5: the recording's player answered \"gameservices success Ann desktop-recorded\" in frame 4; "
       "no "
       "dialog of this run did"},
      {noSignIn, 4, 9,
       "frame 4: the player answers \"gameservices success Ann desktop-drawn-again\" here; the recording's "
       "next "
       "answer is \"store cancel\" in frame 9"},
      {text, 4, -1,
       "frame 10: the recording's player answered \"store cancel\" in frame 9; no dialog of this run did"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.divergence);
    EXPECT_EQ(replay(c.recording, c.signInAt, c.storeAt, true).second, c.divergence);
  }
  // With the store's line gone, the sign-in at frame 4 still matches and uses up the last recorded
  // answer, so the Cancel at frame 9 has nothing left to be compared with.
  std::string noStore = text;
  noStore.erase(noStore.find("q store"), std::string("q store cancel\n").size());
  EXPECT_EQ(replay(noStore, 4, 9, true).second,
            "frame 9: the player answers \"store cancel\" here; the recording has no more answers");
}

}  // namespace
}  // namespace plat::app
