#pragma once
// One request of the game's data channel as the handlers see it, and the answer they give.
#include <cstdint>
#include <string>
#include <string_view>

#include "server/store.h"

namespace server {

// Values the operator may tune. The defaults are what the game expects.
struct Rules {
  std::int32_t startMoney = 1000;
  std::int32_t startGold = 100;
  std::int32_t scoreBound = 1000000;  // posted scores outside +-scoreBound are not stored
};

inline constexpr int kTypeCount = 46;
inline constexpr std::size_t kOwnerMaxBytes = 128;
inline constexpr std::size_t kPayloadMaxBytes = 4096;

struct Request {
  int type = -1;         // 0..45, or -1 for a type text that is not one of them
  std::string owner;     // form field "lkqp897"
  std::string payload;   // form field "UseDat"
  std::int64_t now = 0;  // server clock, Unix seconds
  Deadline deadline = Deadline::max();
  const Rules* rules = nullptr;
};

struct Answer {
  std::string text;
  // Why a request was refused or changed (for the request's log line); never carries field
  // contents, only field numbers and reasons.
  std::string note;
};

}  // namespace server
