#include "platform/app/app_commands.h"

namespace plat::app {

void addAppCommands(headless::ScriptDriver& driver, AppEngine& engine) {
  using Result = headless::ScriptDriver::Result;
  driver.addCommand("gameservices", [&engine](const std::vector<std::string>& a) {
    constexpr const char* kUse = "usage: gameservices success NAME ID | failure | cancel | state";
    DesktopGameServices& services = engine.gameServices();
    if (a.size() == 1 && a[0] == "state") {
      std::string s = services.isAuthenticated()
                          ? "signed-in " + services.displayName() + " " + services.userId()
                          : "signed-out";
      return Result::success(services.promptOpen() ? s + " prompt" : s);
    }
    if (a.size() == 3 && a[0] == "success") {
      GameServicesAccount account{a[1], a[2]};
      if (!DesktopGameServices::parseIdentity(DesktopGameServices::identityText(account)))
        return Result::failure("not a name and id a sign-in can give");
      services.answerPrompt(DesktopGameServices::Answer::Success, std::move(account));
      return Result::success();
    }
    if (a.size() == 1 && (a[0] == "failure" || a[0] == "cancel")) {
      services.answerPrompt(a[0] == "failure" ? DesktopGameServices::Answer::Failure
                                              : DesktopGameServices::Answer::Cancel);
      return Result::success();
    }
    return Result::failure(kUse);
  });
}

}  // namespace plat::app
