/*
 * Drives the engine through text scripts and compares the answers literally. A fixture builds a
 * small world, feeds a script to the driver through string streams, and checks both the exit code
 * and the collected output. Engine and driver live as long as the fixture, so several scripts in
 * one test continue from the same world state. The first fixture covers scenes, fields, animators
 * and sounds; the second covers taps and typing on a canvas.
 */
#include "platform/headless/script_driver.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace plat;
using namespace plat::headless;

namespace {
enum class Mood { Calm, Suspicious, Panic };
// The order must match the enumerators, because a mood is read and written by name through its
// position here. Panic is entry 2, so setting the mood to 2 reads back as Panic, while 99 and -1
// are refused.
constexpr std::string_view kMoodNames[] = {"Calm", "Suspicious", "Panic"};
std::span<const std::string_view> enumNames(Mood) { return kMoodNames; }

struct Stats {
  float speed = 1.5f;
  std::vector<int> marks{4, 5};
  // Visiting a struct inside a component is what makes dotted and indexed paths work: stats.speed
  // reaches the float, and stats.marks[1] the second mark, 5.
  void visitFields(FieldVisitor& v) { v("speed", speed)("marks", marks); }
};

struct Person : ComponentT<Person> {
  static constexpr std::string_view kTypeName = "Person";
  int health = 100;
  bool alarmed = false;
  std::string title = "Boss";
  Vec3 aim{1, 2, 3};
  Mood mood = Mood::Calm;
  Stats stats;
  Ref<GameObject> friendObject;
  // The visitor receives a name and a reference for each field, so this one list serves both get
  // and set. The script names are the strings, not the members: friendObject answers to "friend".
  void visitFields(FieldVisitor& v) override {
    v("health", health)("alarmed", alarmed)("title", title)("aim", aim)("mood", mood)("stats", stats)(
        "friend", friendObject);
  }
};

struct DriverTest : testing::Test {
  // The engine must be declared before the driver, which is built from it; members are initialised
  // in order of declaration. The scene load is set to take two frames.
  Engine engine{{.sceneLoadFrames = 2}};
  ScriptDriver driver{engine};
  void SetUp() override {
    engine.world().registerScene("Mountain", [](World& w, Scene& s) {
      GameObject& map = w.createObjectIn(s, "Map");
      GameObject& people = w.createObject("People", &map.transform());
      GameObject& boss = w.createObject("Boss", &people.transform());
      GameObject& guard = w.createObject("Guard", &people.transform());
      // The reference is printed as the path of its target, which is how a script reads
      // Map/People/Guard from it.
      boss.addComponent<Person>().friendObject = Ref<GameObject>(guard);
    });
    // The load is only requested here. Until frames have been stepped Map does not exist, so tests
    // that need it begin with wait-for.
    engine.world().loadSceneAdditive("Mountain");
  }
  // Runs one script and returns its whole output. The exit code is checked here, so a script meant
  // to fail must pass 1; on a mismatch the output is shown as the message.
  std::string run(const std::string& script, int expectedExit = 0) {
    std::istringstream in(script);
    std::ostringstream out;
    EXPECT_EQ(driver.run(in, out), expectedExit) << out.str();
    return out.str();
  }
};
}  // namespace

TEST_F(DriverTest, EveryCommandAnswersOneLine) {
  // The comment and the blank line give no answer. The first exists is false because the scene is
  // still loading, and wait-for steps the engine until Boss appears. The quotes make Big Boss a
  // single argument. Quit answers ok and ends the script, so the step after it adds no line.
  std::string out =
      run("# waits for the map\n"
          "exists Map/People/Boss\n"
          "wait-for **/Boss 1\n"
          "exists Map/People/Boss\n"
          "scenes\n"
          "tree Map/People\n"
          "\n"
          "get **/Boss Person health\n"
          "set **/Boss Person health 35\n"
          "get Map/People/Boss Person health\n"
          "set **/Boss Person mood Panic\n"
          "get **/Boss Person mood\n"
          "set **/Boss Person aim 0,1.5,-2\n"
          "get **/Boss Person aim\n"
          "set **/Boss Person title \"Big Boss\"\n"
          "get **/Boss Person title\n"
          "get **/Boss Person stats.speed\n"
          "get **/Boss Person stats.marks[1]\n"
          "get **/Boss Person friend\n"
          "clock set 2021-03-07T16:05:09Z\n"
          "step 3\n"
          "quit\n"
          "step\n");
  // An answer stays on one line because line breaks inside it are written as a backslash and n, as
  // in the tree.
  EXPECT_EQ(out,
            "ok false\n"
            "ok\n"
            "ok true\n"
            "ok Mountain\n"
            "ok People\\n  Boss\\n  Guard\n"
            "ok 100\n"
            "ok\n"
            "ok 35\n"
            "ok\n"
            "ok Panic\n"
            "ok\n"
            "ok 0,1.5,-2\n"
            "ok\n"
            "ok Big Boss\n"
            "ok 1.5\n"
            "ok 5\n"
            "ok Map/People/Guard\n"
            "ok 3/7/2021 4:05:09 PM\n"
            "ok\n"
            "ok\n");
}

TEST_F(DriverTest, TheFirstErrorStopsTheScript) {
  struct Case {
    const char* line;
    const char* error;
  };
  const Case cases[] = {
      {"jump", "error: unknown command \"jump\""},
      {"step many", "error: \"many\" is not a frame count"},
      {"get Nowhere Person health", "error: no object at Nowhere"},
      {"get Map/People/Boss Robot health", "error: no Robot on Map/People/Boss"},
      {"get Map/People/Boss Person wealth", "error: Person has no field wealth"},
      {"set Map/People/Boss Person health lots", "error: \"lots\" is not a value of this field"},
      {"wait-for Map/Nobody 0.5", "error: Map/Nobody did not appear within 0.5 s"},
      {"clock set yesterday", "error: \"yesterday\" is not a UTC time like 2021-03-07T16:05:09Z"},
      {"wait", "error: usage: wait SECONDS"},
  };
  // Loads the map first, so that the object paths in the table fail for the reason under test and
  // not because the scene is absent.
  run("wait-for Map\n");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    // The step after the bad line would answer ok if it ran. Expecting the error line alone, with
    // exit code 1, shows that the script stopped there.
    EXPECT_EQ(run(std::string(c.line) + "\nstep\n", 1), std::string(c.error) + "\n");
  }
}

TEST_F(DriverTest, LogPrintsTheLinesSinceTheLastLog) {
  run("step\n");
  Log::info("first");
  Log::error("second");
  // Reading the log also moves the mark forward: the first command lists both lines with their
  // level, and the second has nothing left and answers a bare ok.
  EXPECT_EQ(run("log\nlog\n"), "ok info first\\nerror second\nok\n");
}

// ---- what the player sees: places, switches, animators, sounds, waits that can fail

#include "platform/anim/animator.h"
#include "platform/audio/audio_source.h"

namespace {
// Moves along x at 1 m/s until `stopAt` seconds of game time.
struct Walker : ComponentT<Walker> {
  static constexpr std::string_view kTypeName = "Walker";
  // Read again in each update, so a test can change it after adding the component.
  float stopAt = 0.5f;
  void update() override {
    if (Time::time() < stopAt) transform().setPosition(transform().position() + Vec3{Time::delta(), 0, 0});
  }
};
}  // namespace

TEST_F(DriverTest, WaitStillAnswersOnlyOnceTheObjectHoldsItsPlace) {
  run("wait-for Map\n");
  World& w = engine.world();
  // With the walk lasting until 1.5 s, the first wait of 0.5 s must run out while Guard is still
  // moving. The second allows 3 s, enough for Guard to stop and hold still.
  w.findByPath("Map/People/Guard")->addComponent<Walker>().stopAt = 1.5f;
  EXPECT_EQ(run("wait-still Map/People/Guard 0.5\n", 1), "error: Map/People/Guard kept moving for 0.5 s\n");
  std::string out = run("wait-still Map/People/Guard 3\nget Map/People/Guard Transform position\n");
  EXPECT_EQ(out.substr(0, 3), "ok ");
  // Skips the leading "ok "; stof then stops at the comma after x.
  float x = std::stof(out.substr(3));
  // The walk lasts less than 1.5 s because frames had already passed while the map loaded. At 1
  // m/s, two frames of 1/60 s cost about 0.03 m.
  EXPECT_NEAR(x, 1.47f, 0.04f);
  // It stopped in the frame that reached 1.5 s and then held still for a quarter second.
  EXPECT_GE(w.clock().time, 1.5 + 0.25 - 1.0 / 60 - 1e-6);
  // Together with the bound above, this lets the wait end only around 1.75 s, within a frame on
  // either side.
  EXPECT_LT(w.clock().time, 1.5 + 0.25 + 1.0 / 60);
}

TEST_F(DriverTest, TransformsSwitchesAndAnimatorsReadAndWrite) {
  run("wait-for Map\n");
  World& w = engine.world();
  GameObject& guard = *w.findByPath("Map/People/Guard");
  // Moving the parent separates local from world coordinates: Guard at local 1,2,3 must report the
  // world position 11,2,3.
  w.findByPath("Map/People")->transform().setPosition({10, 0, 0});
  // The animator is given a pointer to this controller, so it has to stay in scope while the
  // scripts run.
  AnimatorController controller("Guard");
  controller.parameters = {
      {"Walk", AnimParamType::Bool}, {"Speed", AnimParamType::Float}, {"Step", AnimParamType::Int}};
  controller.states = {{"Idle", ""}, {"Walking", ""}};
  // The single transition leaves Idle once Walk is true. Setting the parameter does not change the
  // state by itself; the script needs a step before it reads Walking.
  controller.transitions = {{"Idle", "Walking", {{"Walk", AnimConditionMode::If, 0}}}};
  guard.addComponent<Animator>().setController(&controller);
  EXPECT_EQ(
      run("set Map/People/Guard Transform localPosition 1,2,3\n"
          "get Map/People/Guard Transform position\n"
          "get Map/People/Guard Transform localPosition\n"
          "set Map/People/Guard Transform rotation 0,90,0\n"
          "get Map/People/Guard Transform rotation\n"
          "get Map/People/Guard Animator state\n"
          "get Map/People/Guard Animator Walk\n"
          "set Map/People/Guard Animator Walk true\n"
          "set Map/People/Guard Animator Speed 2.5\n"
          "set Map/People/Guard Animator Step 3\n"
          "step\n"
          "get Map/People/Guard Animator state\n"
          "get Map/People/Guard Animator Speed\n"
          "get Map/People/Guard Animator Step\n"
          "get Map/People/Boss Person enabled\n"
          "set Map/People/Boss Person enabled false\n"
          "get Map/People/Boss Person enabled\n"),
      "ok\nok 11,2,3\nok 1,2,3\nok\nok 0,90,0\nok Idle\nok false\nok\nok\nok\nok\nok Walking\nok 2.5\nok 3\n"
      "ok true\nok\nok false\n");
  // Looks at the component directly, so a set that merely echoed its value back would not pass.
  EXPECT_FALSE(w.findByPath("Map/People/Boss")->getComponent<Person>()->enabled());
  EXPECT_EQ(run("get Map/People/Guard Transform size\n", 1), "error: Transform has no field size\n");
}

TEST_F(DriverTest, SoundsListWhatStartedAndStoppedSinceTheLastAsk) {
  run("wait-for Map\n");
  World& w = engine.world();
  AudioClip shot("Shot", 1), music("Music", 60);
  auto& source = w.findByPath("Map/People/Boss")->addComponent<AudioSource>();
  source.setClip(&music);
  source.play();
  source.playOneShot(shot);
  source.setMute(true);
  // Muting after the start does not take the sounds off the list. A looping or single play is
  // listed as play, a one-shot as once, both with clip and object name.
  EXPECT_EQ(run("sounds\n"), "ok play Music Boss; once Shot Boss\n");
  source.stop();
  // Stopping the source reports Music alone; the one-shot gets no stop entry. The second ask is
  // empty because the first consumed the list.
  EXPECT_EQ(run("sounds\nsounds\n"), "ok stop Music Boss\nok\n");
}

TEST_F(DriverTest, SameNamedSiblingsByIndexAndInactiveObjectsWhenNoActiveOneMatches) {
  run("wait-for Map\n");
  World& w = engine.world();
  GameObject& people = *w.findByPath("Map/People");
  // A second Guard under the same parent. Indexes count from 1 among siblings of the same name, so
  // Guard[2] is this one with health 2, and Guard[3] does not exist.
  w.createObject("Guard", &people.transform()).addComponent<Person>().health = 2;
  GameObject& hidden = w.createObject("Spare", &people.transform());
  hidden.addComponent<Person>().health = 7;
  // An inactive object can still be read with get when no active one matches, but exists answers
  // false for it.
  hidden.setActive(false);
  EXPECT_EQ(run("get Map/People/Guard[2] Person health\n"
                "get **/Guard[2] Person health\n"
                "get Map[1]/People/Guard[1] Transform localPosition\n"
                "get **/Spare Person health\n"
                "exists **/Spare\n"
                "exists Map/People/Guard[3]\n"),
            "ok 2\nok 2\nok 0,0,0\nok 7\nok false\nok false\n");
}

TEST_F(DriverTest, NumbersOutsideTheirRangeAreRefused) {
  struct Case {
    const char* line;
    const char* error;
  };
  const Case cases[] = {
      {"wait inf", "error: \"inf\" is not a number of seconds"},
      {"wait nan", "error: \"nan\" is not a number of seconds"},
      {"wait-for Map/Nobody inf", "error: \"inf\" is not a number of seconds"},
      {"wait-still Map inf", "error: \"inf\" is not a number of seconds"},
      {"set Map/People/Boss Person stats.speed nan", "error: \"nan\" is not a value of this field"},
      {"set Map/People/Boss Person stats.speed -inf", "error: \"-inf\" is not a value of this field"},
      {"set Map/People/Boss Person aim 0,inf,1", "error: \"0,inf,1\" is not a value of this field"},
      {"set Map/People/Boss Person mood 99", "error: \"99\" is not a value of this field"},
      {"set Map/People/Boss Person mood -1", "error: \"-1\" is not a value of this field"},
      {"set Map/People/Boss Transform position nan,0,0", "error: \"nan,0,0\" is not a value of this field"},
  };
  run("wait-for Map\n");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(run(std::string(c.line) + "\nstep\n", 1), std::string(c.error) + "\n");
  }
  // An enumerator may also be given by number if it lies in range: 2 is Panic.
  EXPECT_EQ(run("set Map/People/Boss Person mood 2\nget **/Boss Person mood\n"), "ok\nok Panic\n");
  // The refused nan and -inf must have left the field at its initial 1.5.
  EXPECT_EQ(run("get **/Boss Person stats.speed\n"), "ok 1.5\n");
}

// ---- the player's input through the user interface

#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/input_field.h"
#include "platform/ui/selectable.h"
#include "platform/ui/slider.h"

namespace {
struct UiDriverTest : testing::Test {
  Engine engine;
  ScriptDriver driver{engine};
  void SetUp() override {
    World& w = engine.world();
    Scene& s = w.createScene("StartScean");
    GameObject& canvas = w.createObjectIn(s, "Canvas");
    canvas.addComponent<RectTransform>();
    canvas.addComponent<Canvas>();
    auto rect = [&](const char* name, GameObject& parent, Vec2 center, Vec2 size) -> GameObject& {
      GameObject& o = w.createObject(name, &parent.transform());
      auto& rt = o.addComponent<RectTransform>();
      // Pinning both anchors to the parent's (0,0) corner makes the position an offset from that
      // corner and the size a plain width and height.
      rt.setAnchors({0, 0}, {0, 0});
      rt.setSizeDelta(size);
      rt.setAnchoredPosition(center);
      return o;
    };
    GameObject& screen = rect("StartScreen", canvas, {960, 540}, {1920, 1080});
    GameObject& info = rect("InfoText", screen, {960, 900}, {600, 80});
    auto& text = info.addComponent<Text>();
    text.setText("Welcome");
    // Keeps the text from catching taps meant for what lies behind it.
    text.raycastTarget = false;
    GameObject& play = rect("PlayButton", screen, {960, 300}, {300, 100});
    play.addComponent<Image>();
    // The click handler copies this reference instead of holding a raw pointer, so it would notice
    // if the text were destroyed.
    Ref<Text> t(text);
    play.addComponent<Button>().onClick.add([t] { t->setText("Loading\nplease wait"); });
    GameObject& cover = rect("Cover", screen, {200, 200}, {300, 300});
    cover.addComponent<Image>();
    // Cover spans 50 to 350 on both axes, so offset 150 puts Hidden at (200,200) on the screen,
    // right over the centre of Under.
    GameObject& hidden = rect("Hidden", cover, {150, 150}, {50, 50});
    hidden.addComponent<Image>();
    hidden.addComponent<Button>();
    GameObject& under = rect("Under", screen, {200, 200}, {40, 40});
    under.addComponent<Image>();
    // Being the first sibling puts Under behind Cover and its child, which is why a tap on it is
    // reported as covered by Hidden.
    under.transform().setAsFirstSibling();
    GameObject& zoom = rect("Zoom", screen, {960, 100}, {400, 40});
    zoom.addComponent<Image>();
    zoom.addComponent<Slider>();
    GameObject& name = rect("Name", screen, {1500, 100}, {300, 40});
    name.addComponent<Image>();
    name.addComponent<InputField>();
  }
  std::string run(const std::string& script, int expectedExit = 0) {
    std::istringstream in(script);
    std::ostringstream out;
    EXPECT_EQ(driver.run(in, out), expectedExit) << out.str();
    return out.str();
  }
};
}  // namespace

TEST_F(UiDriverTest, TapsPressButtonsThroughTheEventSystem) {
  // The tap on Name has to come before type, because typing goes to the field being edited. The
  // button's handler replaces the text with two lines, which come back escaped on one.
  EXPECT_EQ(run("text Canvas/StartScreen/InfoText\n"
                "tap Canvas/StartScreen/PlayButton\n"
                "text **/InfoText\n"
                "slider **/Zoom 0.25\n"
                "tap **/Name\n"
                "type Ann\n"
                "get **/Name InputField text\n"),
            "ok Welcome\nok\nok Loading\\nplease wait\nok 0.25\nok\nok\nok Ann\n");
}

TEST_F(UiDriverTest, TapErrorsSayWhy) {
  EXPECT_EQ(run("tap **/Under\n", 1), "error: **/Under is covered by Hidden\n");
  EXPECT_EQ(run("tap **/Missing\n", 1), "error: no object at **/Missing\n");
  // No tap has put a field into editing in this test, so there is nowhere for the text to go.
  EXPECT_EQ(run("type hello\n", 1), "error: no text field is being edited\n");
  EXPECT_EQ(run("select **/Zoom 1\n", 1), "error: **/Zoom is not a drop-down\n");
  EXPECT_EQ(run("key front\n", 1), "error: only the back key is known\n");
}
