/*
 * Signs the player in to the platform's game services and passes the outcome to the start
 * controller. Success leads to ShowButtons; failure leads to ShowLoginButtons after the silent
 * attempt and to ConnectionLogiinError after the other. setOwner must come first: without an owner
 * in a world, the queries return false or empty text and the sign-in calls do nothing.
 */
#include "game/startup/play_games_services.h"

#include "game/startup/start_scean_game_runner.h"
#include "platform/services/game_services.h"

namespace {
plat::GameServices* services(const plat::Ref<StartSceanGameRunner>& owner) {
  StartSceanGameRunner* o = owner.get();
  if (!o || !o->object().world()) return nullptr;
  return &plat::GameServices::of(*o->object().world());
}
}  // namespace

void PlayGamesServices::setOwner(StartSceanGameRunner* owner) { owner_ = owner; }

bool PlayGamesServices::signedIn() const {
  plat::GameServices* s = services(owner_);
  return s && s->isAuthenticated();
}

std::string PlayGamesServices::Username() const {
  plat::GameServices* s = services(owner_);
  return s ? s->displayName() : std::string();
}

std::string PlayGamesServices::UserID() const {
  plat::GameServices* s = services(owner_);
  return s ? s->userId() : std::string();
}

void PlayGamesServices::LogInUser() {
  plat::GameServices* s = services(owner_);
  // A player who is already signed in gets no callback, so ShowButtons is not called from here.
  if (!s || s->isAuthenticated()) return;
  s->setDebugLog(debugLog);
  SiletnLogIn();
}

void PlayGamesServices::SiletnLogIn() {
  plat::GameServices* s = services(owner_);
  if (!s) return;
  silentPending_ = true;
  // The callback holds the owner, not this object, and drops the answer if the owner is gone by
  // then.
  s->authenticate(false, [owner = owner_](bool ok) {
    StartSceanGameRunner* o = owner.get();
    if (!o) return;
    o->playGamesLogIn.silentPending_ = false;
    o->playGamesLogIn.loginStatus = ok;
    if (ok) {
      o->ShowButtons();
    } else {
      o->ShowLoginButtons();
    }
  });
}

void PlayGamesServices::signinuserwithplayGames() {
  plat::GameServices* s = services(owner_);
  if (!s) return;
  s->authenticate(true, [owner = owner_](bool ok) {
    StartSceanGameRunner* o = owner.get();
    if (!o) return;
    o->playGamesLogIn.loginStatus = ok;
    if (ok) {
      o->ShowButtons();
    } else {
      o->ConnectionLogiinError();
    }
  });
}
