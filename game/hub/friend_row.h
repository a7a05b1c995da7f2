#pragma once
// One shown row of the friend list, read from the server's six "$"-separated fields: display name,
// experience points, status (1: a relation or request exists), accepted (0 or 1), account number,
// and "1" when the request was sent by that player to this one.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/game_object.h"

class FriendRow {
 public:
  std::string ID;    // the account number, as the server sent it
  std::string Name;  // shown as plain text
  std::int32_t Level = 0;
  std::int32_t Status = 0;
  std::int32_t Acepted = 0;
  plat::Ref<plat::GameObject> row;
  std::string sendFrom;

  // "" without a relation; "Requested" while not accepted, "Acepted" once accepted.
  std::string PrintStatus() const;
  // A request that player sent to this one, still waiting.
  bool waitsForThisPlayer() const { return sendFrom == "1" && Acepted == 0; }

  // The row from its fields; throws FormatError with fewer than six fields or a non-numeric
  // level, status or accepted field.
  static FriendRow fromFields(const std::vector<std::string>& fields);
};
