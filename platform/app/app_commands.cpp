/*
 * Passes answers spelt as words to the engine's desktop game services, store and adverts. The
 * script commands deal with state queries and advert holds themselves and hand all other words to
 * answerService. That either gives the service its answer and returns nothing, or returns a
 * reason, which the command reports as its failure.
 */
#include "platform/app/app_commands.h"

namespace plat::app {

std::optional<std::string> answerService(AppEngine& engine, const PlayerAnswer& answer) {
  const std::vector<std::string>& a = answer.words;
  if (answer.service == "gameservices") {
    DesktopGameServices& services = engine.gameServices();
    if (a.size() == 3 && a[0] == "success") {
      GameServicesAccount account{a[1], a[2]};
      // Writes the account as identity text and parses it back, so a name or id that does not
      // survive as text is refused before the service sees it.
      if (!DesktopGameServices::parseIdentity(DesktopGameServices::identityText(account)))
        return "not a name and id a sign-in can give";
      services.answerPrompt(DesktopGameServices::Answer::Success, std::move(account));
      return std::nullopt;
    }
    if (a.size() == 1 && (a[0] == "failure" || a[0] == "cancel")) {
      services.answerPrompt(a[0] == "failure" ? DesktopGameServices::Answer::Failure
                                              : DesktopGameServices::Answer::Cancel);
      return std::nullopt;
    }
    return "usage: gameservices success NAME ID | failure | cancel | state";
  }
  if (answer.service == "store") {
    // The size test guards a[0]: no words, or more than one, lead to the usage text just as an
    // unknown word does.
    if (auto given = a.size() == 1 ? DesktopStore::answerFromWord(a[0]) : std::nullopt) {
      engine.store().answer(*given);
      return std::nullopt;
    }
    return "usage: store complete | fail | cancel | forge | replay | state";
  }
  if (answer.service == "advert") {
    if (auto given = a.size() == 1 ? DesktopAdverts::answerFromWord(a[0]) : std::nullopt) {
      engine.adverts().answer(*given);
      return std::nullopt;
    }
    return "usage: advert finish | skip | fail | state | ready PLACEMENT yes|no|auto";
  }
  return "no service " + answer.service;
}

// The commands keep a reference to the engine, so it must outlive any use of them through the
// driver.
void addAppCommands(headless::ScriptDriver& driver, AppEngine& engine) {
  using Result = headless::ScriptDriver::Result;
  driver.addCommand("gameservices", [&engine](const std::vector<std::string>& a) {
    DesktopGameServices& services = engine.gameServices();
    if (a.size() == 1 && a[0] == "state") {
      std::string s = services.isAuthenticated()
                          ? "signed-in " + services.displayName() + " " + services.userId()
                          : "signed-out";
      // The prompt is reported apart from the sign-in, so "signed-out prompt" is a possible reply.
      return Result::success(services.promptOpen() ? s + " prompt" : s);
    }
    if (auto why = answerService(engine, {"gameservices", a})) return Result::failure(*why);
    return Result::success();
  });
  driver.addCommand("store", [&engine](const std::vector<std::string>& a) {
    if (a.size() == 1 && a[0] == "state") {
      const StoreProduct* p = engine.store().confirming();
      return Result::success(p ? "confirming " + p->id : "idle");
    }
    if (auto why = answerService(engine, {"store", a})) return Result::failure(*why);
    return Result::success();
  });
  driver.addCommand("advert", [&engine](const std::vector<std::string>& a) {
    DesktopAdverts& adverts = engine.adverts();
    if (a.size() == 1 && a[0] == "state")
      return Result::success(adverts.showing().empty() ? "idle" : "showing " + adverts.showing());
    if (a.size() == 3 && a[0] == "ready" && (a[2] == "yes" || a[2] == "no" || a[2] == "auto")) {
      // "auto" passes no value, while "yes" and "no" pass true and false. The reply asks the
      // service again after the change, so it shows the readiness now in effect rather than
      // echoing the word.
      adverts.holdReady(a[1], a[2] == "auto" ? std::nullopt : std::optional<bool>(a[2] == "yes"));
      return Result::success(adverts.isReady(a[1]) ? "ready" : "not-ready");
    }
    if (auto why = answerService(engine, {"advert", a})) return Result::failure(*why);
    return Result::success();
  });
}

}  // namespace plat::app
