/*
 * Runs the engine with a window attached through its frame hook. runWindow opens the window,
 * checks the script file, runs setup and then hands control to play, which steps by measured time,
 * or to playScript, where the script driver runs the commands. The hook reads input, updates the
 * dialogs and draws, so neither loop holds drawing code. Script commands reach the window by
 * reference or through SDL's event queue.
 */
#include "frontend/run_window.h"

#include <fstream>
#include <iostream>

#include "frontend/window_dialogs.h"
#include "platform/core/application.h"

namespace frontend {

namespace {

int playScript(plat::app::AppEngine& engine, Window& window, const RunConfig& config, std::istream& in,
               std::ostream& out) {
  plat::headless::ScriptDriver driver(engine);
  addWindowCommands(driver, window);
  if (config.addCommands) config.addCommands(driver);
  // The last argument is asked whether to go on, so closing the window ends a script early.
  return driver.run(in, out, plat::headless::ScriptDriver::printReply,
                    [&window] { return !window.closed(); });
}

int play(plat::app::AppEngine& engine, Window& window, const RunConfig& config, std::ostream& err) {
  Uint64 frequency = SDL_GetPerformanceFrequency();
  Uint64 last = SDL_GetPerformanceCounter();
  double start = engine.world().clock().realtime;
  while (!window.closed() && !plat::Application::quitRequested() && !engine.stopReason()) {
    Uint64 now = SDL_GetPerformanceCounter();
    float dt = float(double(now - last) / double(frequency));
    last = now;
    // Two readings of the counter can be equal; a millisecond keeps the world's time moving
    // forward.
    if (dt <= 0) dt = 1.f / 1000;
    engine.step(dt);
    // The wait is measured on the world's clock from the start of play, so what came before, such
    // as setup, does not count.
    if (!config.screenshot.empty() && engine.world().clock().realtime - start >= config.screenshotAfter) {
      std::string error;
      if (!window.saveScreenshot(config.screenshot, error)) {
        err << "sniper: " << error << "\n";
        return 1;
      }
      return 0;
    }
  }
  return 0;
}

}  // namespace

void addWindowCommands(plat::headless::ScriptDriver& driver, Window& window) {
  using Result = plat::headless::ScriptDriver::Result;
  driver.addCommand("screenshot", [&window](const std::vector<std::string>& a) {
    if (a.size() != 1) return Result::failure("usage: screenshot FILE");
    std::string error;
    if (!window.saveScreenshot(a[0], error)) return Result::failure(error);
    return Result::success(a[0]);
  });
  // Events as the window's devices would send them, through SDL's own queue: the window reads them
  // at its next frame like a person's, so they travel the whole of its input path (and a recorded
  // run keeps them as the device's input). Coordinates are the window's, from its top left.
  driver.addCommand("window-event", [](const std::vector<std::string>& a) {
    constexpr const char* kUse = "usage: window-event key-down KEY | key-up KEY | click X Y | text TEXT";
    // SDL_PushEvent returns 1 when the event was queued, 0 when a filter dropped it and a negative
    // number on an error; the last two both count as failure.
    auto push = [](SDL_Event e) { return SDL_PushEvent(&e) == 1; };
    SDL_Event e{};
    if (a.size() == 2 && (a[0] == "key-down" || a[0] == "key-up")) {
      SDL_Keycode key = SDL_GetKeyFromName(a[1].c_str());
      if (key == SDLK_UNKNOWN) return Result::failure("no key " + a[1]);
      e.type = a[0] == "key-down" ? SDL_KEYDOWN : SDL_KEYUP;
      e.key.keysym.sym = key;
      return push(e) ? Result::success() : Result::failure(SDL_GetError());
    }
    if (a.size() == 3 && a[0] == "click") {
      int x = 0, y = 0;
      try {
        std::size_t endX = 0, endY = 0;
        x = std::stoi(a[1], &endX);
        y = std::stoi(a[2], &endY);
        // stoi stops at the first character that is no digit: "12px" gives 12 with an end of 2,
        // not 4. Throwing here sends such input to the same usage message as text without a
        // number.
        if (endX != a[1].size() || endY != a[2].size()) throw std::invalid_argument("");
      } catch (const std::exception&) {
        return Result::failure(kUse);
      }
      e.type = SDL_MOUSEMOTION;
      e.motion.x = x;
      e.motion.y = y;
      bool ok = push(e);
      // The members of SDL_Event share storage, so the motion's fields are wiped before the
      // button's are filled in.
      e = {};
      e.button.button = SDL_BUTTON_LEFT;
      e.button.x = x;
      e.button.y = y;
      e.type = SDL_MOUSEBUTTONDOWN;
      ok = ok && push(e);
      e.type = SDL_MOUSEBUTTONUP;
      ok = ok && push(e);
      return ok ? Result::success() : Result::failure(SDL_GetError());
    }
    if (a.size() == 2 && a[0] == "text") {
      // The buffer was zeroed above, so a text shorter than it keeps a terminating zero.
      if (a[1].size() >= sizeof e.text.text) return Result::failure("text too long for one event");
      e.type = SDL_TEXTINPUT;
      a[1].copy(e.text.text, a[1].size());
      return push(e) ? Result::success() : Result::failure(SDL_GetError());
    }
    return Result::failure(kUse);
  });
}

std::optional<int> runWindow(plat::app::AppEngine& engine, const RunConfig& config,
                             const std::function<void()>& setup, std::ostream& out, std::ostream& err) {
  Window window(engine.world(), config.window);
  std::string error;
  if (!window.open(error)) {
    err << "sniper: no window (" << error << "), running headless\n";
    return std::nullopt;
  }
  std::ifstream file;
  if (!config.script.empty() && config.script != "-") {
    file.open(config.script);
    if (!file) {
      err << "sniper: cannot read " << config.script << "\n";
      return 2;
    }
  }
  // Setup runs after the window and the script file have proved usable; the early returns leave
  // the game unloaded.
  if (setup) setup();
  WindowDialogs dialogs(engine);
  engine.setFrameHook([&window, &dialogs](float dt) {
    window.pollEvents();
    dialogs.update(dt);
    window.drawFrame(dt);
  });
  int code = 0;
  if (config.script.empty())
    code = play(engine, window, config, err);
  else
    code = playScript(engine, window, config, config.script == "-" ? std::cin : file, out);
  // The hook refers to the local window and dialogs, so it must be gone from the engine before
  // they are destroyed.
  engine.setFrameHook(nullptr);
  return code;
}

}  // namespace frontend
