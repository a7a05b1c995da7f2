#pragma once
// The start scene as the game ships it, on the headless engine: the shipped content, scripted
// game-services answers, a driver that taps like a player, and a small "MainGarage" of our own
// whose controller writes down what the start scene asks of a hub.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "apps/sniper/components.h"
#include "game/hub/hub_links.h"
#include "game/startup/start_scean_game_runner.h"
#include "platform/content/content.h"
#include "platform/headless/engine.h"
#include "platform/headless/script_driver.h"
#include "platform/net/fake_http_client.h"
#include "platform/net/http_client.h"
#include "platform/net/http_system.h"
#include "platform/services/game_services.h"
#include "platform/ui/canvas.h"

namespace startup_testing {

class FixtureHub : public plat::ComponentT<FixtureHub>, public HubLinks {
 public:
  static constexpr std::string_view kTypeName = "FixtureHub";
  plat::Ref<plat::GameObject> canvas;
  int animationsStarted = 0;
  bool inputLocked = true;      // a hub starts locked until the loading screen has ended
  std::vector<bool> lockCalls;  // setInputLocked, in order

  void awake() override { HubLinks::setCurrent(this, this); }
  plat::GameObject* safeCanvas() override { return canvas.get(); }
  void setInputLocked(bool locked) override {
    inputLocked = locked;
    lockCalls.push_back(locked);
  }
  void StartAllAinmations() override {
    ++animationsStarted;
    inputLocked = false;
  }
};

// A scene of one root holding `component`, and a screen canvas (a root too) with a safe panel.
template <class C>
void buildFixtureScene(plat::World& world, plat::Scene& scene, const char* rootName) {
  plat::GameObject& root = world.createObjectIn(scene, rootName);
  plat::GameObject& canvas = world.createObjectIn(scene, "Canvas");
  canvas.addComponent<plat::Canvas>();
  plat::GameObject& safe = world.createObject("SafeCanvas", &canvas.transform());
  auto& rect = safe.addComponent<plat::RectTransform>();
  rect.setAnchors({0, 0}, {1, 1});
  rect.setSizeDelta({0, 0});
  auto& c = root.addComponent<C>();
  if constexpr (requires { c.canvas; }) c.canvas = safe;
}

class StartRig {
 public:
  // Without a client of its own the rig's server is a FakeHttpClient that the test answers.
  explicit StartRig(plat::headless::EngineConfig config = {},
                    std::unique_ptr<plat::net::HttpClient> http = nullptr)
      : engine(config), driver(engine) {
    registerAllComponents();
    plat::World& world = engine.world();
    services = &world.addSystem<plat::ScriptedGameServices>();
    if (!http) {
      auto f = std::make_unique<plat::net::FakeHttpClient>(world.clock());
      fake = f.get();
      http = std::move(f);
    }
    world.addSystem<plat::net::HttpSystem>(std::move(http));
    content = &plat::Content::load(world, SNIPER_REPO_CONTENT);
    world.registerScene("MainGarage", [](plat::World& w, plat::Scene& s) {
      buildFixtureScene<FixtureHub>(w, s, "HubRunner");
    });
  }

  // Loads "StartScean" and steps until its controller has set up the start screen.
  void start() {
    engine.world().loadSceneAdditive("StartScean");
    ASSERT_TRUE(engine.runUntil([&] { return exists("**/StartScreen(Clone)"); }, 5));
  }

  StartSceanGameRunner& runner() { return *StartSceanGameRunner::self; }
  SaveDataC& channel() { return *runner().sd; }
  FixtureHub* hub() { return dynamic_cast<FixtureHub*>(HubLinks::current()); }
  plat::GameObject* find(const std::string& path) { return driver.resolve(path); }
  bool exists(const std::string& path) {
    plat::GameObject* o = find(path);
    return o && o->activeInHierarchy();
  }
  // A driver command; its reply ("ok ..." or "error: ...").
  std::string run(const std::string& line) { return driver.reply(line); }
  std::string text(const std::string& path) {
    auto r = driver.execute("text " + path);
    return r && r->ok ? r->value : "<" + (r ? r->value : std::string("none")) + ">";
  }

  plat::headless::Engine engine;
  plat::headless::ScriptDriver driver;
  plat::ScriptedGameServices* services = nullptr;
  plat::net::FakeHttpClient* fake = nullptr;  // null on a real server
  plat::Content* content = nullptr;
};

}  // namespace startup_testing
