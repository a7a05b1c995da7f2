#include "frontend/run_window.h"

#include <fstream>
#include <iostream>

#include "frontend/service_windows.h"
#include "frontend/sign_in_dialog.h"
#include "platform/core/application.h"

namespace frontend {

namespace {

int playScript(plat::app::AppEngine& engine, Window& window, const RunConfig& config, std::istream& in,
               std::ostream& out) {
  plat::headless::ScriptDriver driver(engine);
  addWindowCommands(driver, window);
  if (config.addCommands) config.addCommands(driver);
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
    if (dt <= 0) dt = 1.f / 1000;
    engine.step(dt);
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
  if (setup) setup();
  SignInDialog signIn(engine.world(), engine.gameServices());
  ServiceWindows services(engine.world(), engine.store(), engine.adverts());
  engine.setFrameHook([&window, &signIn, &services](float dt) {
    window.pollEvents();
    signIn.update();
    services.update(dt);
    window.drawFrame(dt);
  });
  int code = 0;
  if (config.script.empty())
    code = play(engine, window, config, err);
  else
    code = playScript(engine, window, config, config.script == "-" ? std::cin : file, out);
  engine.setFrameHook(nullptr);
  return code;
}

}  // namespace frontend
