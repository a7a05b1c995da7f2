/*
 * Registers two scene builders, runs both scenes on an engine and prints a time-stamped line for
 * what happens. The components start a routine in start(), and these routines sleep on game or
 * real time while the engine steps. All messages go through one stream pointer shared by the file,
 * so registerSmokeScenes has to set it before any routine or button callback speaks.
 */
#include "smoke_scene.h"

#include <fmt/format.h>

#include "platform/core/random.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"

using namespace plat;

namespace {
// Borrowed, not owned: the stream must outlive every routine and callback that may still call
// say(). Registering again redirects them all.
std::ostream* output = nullptr;

void say(const std::string& text) {
  *output << fmt::format("[{:6.2f}s frame {:4}] {}\n", Time::realtime(), Time::frameCount(), text);
}

// Walks between stop points, waiting a random time at each.
struct Walker : ComponentT<Walker> {
  static constexpr std::string_view kTypeName = "Walker";
  int stops = 0;
  void visitFields(FieldVisitor& v) override { v("stops", stops); }
  void start() override { startRoutine(walk()); }
  Routine walk() {
    for (;;) {
      // Kept in a variable because the same value is printed after the wait.
      float wait = Random::range(0.3f, 0.9f);
      co_await waitSeconds(wait);
      ++stops;
      transform().translate({1, 0, 0});
      say(fmt::format("{} reached stop {} at x = {:.0f} after {:.2f} s", object().name(), stops,
                      transform().position().x, wait));
    }
  }
};

// Drops a shell copy from a template every second; each copy is gone two seconds later.
struct ShellSpawner : ComponentT<ShellSpawner> {
  static constexpr std::string_view kTypeName = "ShellSpawner";
  Ref<GameObject> shell;
  int made = 0;
  void start() override { startRoutine(spawn()); }
  Routine spawn() {
    for (;;) {
      co_await waitSeconds(1);
      // Tested after each wait and before the dereference below; an empty reference ends the
      // routine, and no more copies are made.
      if (!shell) co_return;
      GameObject& copy = instantiate(*shell, &transform());
      // The counter is raised before it is read, so the first copy is #1.
      copy.setName(copy.name() + " #" + std::to_string(++made));
      say("made " + copy.name());
      // One copy a second, each living for two, keeps about two of them in the world at a time.
      destroy(copy, 2);
    }
  }
};

// Pauses the game for a while; real-time waits go on.
struct Pauser : ComponentT<Pauser> {
  static constexpr std::string_view kTypeName = "Pauser";
  void start() override { startRoutine(pauseOnce()); }
  Routine pauseOnce() {
    co_await waitSeconds(3);
    Time::setScale(0);
    say("game paused");
    // Must be a real-time wait: at scale 0 game time stands still, so waitSeconds would not end
    // and the scale would not be set back to 1.
    co_await waitRealSeconds(1);
    Time::setScale(1);
    say("game resumed");
  }
};
}  // namespace

void registerSmokeScenes(World& world, std::ostream& out) {
  output = &out;
  GameObject& shell = world.createTemplate("Shell");
  world.registerScene("StartScean", [](World& w, Scene& s) {
    w.createObjectIn(s, "MainClass").setTag("MainClass");
    // A start screen: a line of text and a play button that loads the map.
    GameObject& canvas = w.createObjectIn(s, "Canvas");
    canvas.addComponent<RectTransform>();
    canvas.addComponent<Canvas>();
    GameObject& screen = w.createObject("StartScreen", &canvas.transform());
    auto& screenRect = screen.addComponent<RectTransform>();
    // Anchors in opposite corners together with a zero size delta stretch the screen over its
    // whole parent.
    screenRect.setAnchors({0, 0}, {1, 1});
    screenRect.setSizeDelta({0, 0});
    GameObject& info = w.createObject("InfoText", &screen.transform());
    info.addComponent<RectTransform>().setAnchoredPosition({0, 200});
    auto& text = info.addComponent<Text>();
    text.setText("Tap Play");
    text.raycastTarget = false;
    GameObject& play = w.createObject("PlayButton", &screen.transform());
    play.addComponent<RectTransform>().setSizeDelta({300, 100});
    play.addComponent<Image>();
    // The callback keeps its own copy of this reference and tests it when pressed, as the text may
    // be gone by then.
    Ref<Text> infoText(text);
    play.addComponent<Button>().onClick.add([infoText] {
      if (infoText) infoText->setText("Loading Mountain");
      say("play pressed: loading the map");
      World::current().loadSceneAdditive("Mountain");
    });
  });
  // The capture refers to the template object itself, not to a local of this function, so the
  // builder can run after the return as long as the world keeps the template.
  world.registerScene("Mountain", [&shell](World& w, Scene& s) {
    for (const char* name : {"Target", "BodyGuard"}) w.createObjectIn(s, name).addComponent<Walker>();
    w.createObjectIn(s, "Rifle").addComponent<ShellSpawner>().shell = Ref<GameObject>(shell);
    w.createObjectIn(s, "Runner").addComponent<Pauser>();
  });
}

void runSmokeScene(headless::Engine& engine, double seconds, std::ostream& out) {
  World& world = engine.world();
  registerSmokeScenes(world, out);

  auto start = world.loadSceneAdditive("StartScean");
  auto map = world.loadSceneAdditive("Mountain");  // as if Play were pressed at once
  // Loading moves on as the engine steps. Both loads are printed, but only the map's decides when
  // the loop ends.
  while (!map->isDone()) {
    engine.step();
    say(fmt::format("loading: start scene {:.0f}%, map {:.0f}%", start->progress() * 100,
                    map->progress() * 100));
  }
  std::string names;
  for (int i = 0; i < world.sceneCount(); ++i) names += (i ? ", " : "") + world.sceneAt(i).name();
  say("scenes loaded: " + names);
  engine.runFor(seconds);
  say("done");
}
