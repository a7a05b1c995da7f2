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
  driver.addCommand("store", [&engine](const std::vector<std::string>& a) {
    constexpr const char* kUse = "usage: store complete | fail | cancel | forge | replay | state";
    DesktopStore& store = engine.store();
    if (a.size() != 1) return Result::failure(kUse);
    if (a[0] == "state") {
      const StoreProduct* p = store.confirming();
      return Result::success(p ? "confirming " + p->id : "idle");
    }
    static const std::pair<const char*, DesktopStore::Answer> kAnswers[] = {
        {"complete", DesktopStore::Answer::Complete},
        {"fail", DesktopStore::Answer::Fail},
        {"cancel", DesktopStore::Answer::Cancel},
        {"forge", DesktopStore::Answer::Forge},
        {"replay", DesktopStore::Answer::Replay}};
    for (const auto& [word, answer] : kAnswers)
      if (a[0] == word) {
        store.answer(answer);
        return Result::success();
      }
    return Result::failure(kUse);
  });
  driver.addCommand("advert", [&engine](const std::vector<std::string>& a) {
    constexpr const char* kUse = "usage: advert finish | skip | fail | state | ready PLACEMENT yes|no|auto";
    DesktopAdverts& adverts = engine.adverts();
    if (a.size() == 1 && a[0] == "state")
      return Result::success(adverts.showing().empty() ? "idle" : "showing " + adverts.showing());
    if (a.size() == 1 && (a[0] == "finish" || a[0] == "skip" || a[0] == "fail")) {
      adverts.answer(a[0] == "finish" ? AdvertResult::Finished
                     : a[0] == "skip" ? AdvertResult::Skipped
                                      : AdvertResult::Failed);
      return Result::success();
    }
    if (a.size() == 3 && a[0] == "ready" && (a[2] == "yes" || a[2] == "no" || a[2] == "auto")) {
      adverts.holdReady(a[1], a[2] == "auto" ? std::nullopt : std::optional<bool>(a[2] == "yes"));
      return Result::success(adverts.isReady(a[1]) ? "ready" : "not-ready");
    }
    return Result::failure(kUse);
  });
}

}  // namespace plat::app
