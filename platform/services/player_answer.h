#pragma once
// An answer the player gives to a desktop service's own question in the window's dialogs: the
// sign-in prompt, the purchase confirmation, the advert video. A recorded run keeps these, since
// its replay has no person to give them; they are spelt as the services' script commands spell
// their answers (service "gameservices", words "success NAME ID"; "store" "cancel"; "advert"
// "skip"), and hold nothing secret.

#include <functional>
#include <string>
#include <vector>

namespace plat {

struct PlayerAnswer {
  std::string service;  // "gameservices", "store" or "advert"
  std::vector<std::string> words;
  bool operator==(const PlayerAnswer&) const = default;
};

// Hears a player's answer before its service takes it; false keeps it from the service (a replay
// gives the recorded answer in its place, at the recorded frame).
using PlayerAnswerTap = std::function<bool(const PlayerAnswer&)>;

}  // namespace plat
