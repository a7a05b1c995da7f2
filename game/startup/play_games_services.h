#pragma once
// The game-services account as the start scene uses it: a silent sign-in when the scene comes up,
// a prompted one when the player asks, and the account's name and id. Answers arrive on a later
// frame and go to the start controller only while it still exists.

#include <string>

#include "platform/core/ref.h"

class StartSceanGameRunner;

class PlayGamesServices {
 public:
  // The service's own debug log; a setting, off unless the configuration asks for it.
  static inline bool debugLog = false;

  bool loginStatus = false;

  void setOwner(StartSceanGameRunner* owner);
  // Unless signed in: the debug log as set, then the silent sign-in.
  void LogInUser();
  // No prompt: success arranges the start screen, failure shows the login buttons.
  void SiletnLogIn();
  // With a prompt: success arranges the start screen, failure shows the sign-in failure window.
  void signinuserwithplayGames();
  // True from a silent sign-in's start until its answer.
  bool silentPending() const { return silentPending_; }

  bool signedIn() const;
  std::string Username() const;
  std::string UserID() const;

 private:
  plat::Ref<StartSceanGameRunner> owner_;
  bool silentPending_ = false;
};
