/*
 * Turns the server's text fields for one friend row into a typed record and words its status for
 * display; names and ids are copied as sent, while the three number fields are parsed.
 */
#include "game/hub/friend_row.h"

#include "game/profile/format_error.h"
#include "game/profile/text_fields.h"

std::string FriendRow::PrintStatus() const {
  if (Status != 1) return "";
  if (Acepted == 0) return "Requested";
  if (Acepted == 1) return "Acepted";
  return "";
}

FriendRow FriendRow::fromFields(const std::vector<std::string>& fields) {
  if (fields.size() < 6) throw FormatError("a friend row has fewer than six fields");
  FriendRow r;
  r.Name = fields[0];
  r.Level = textFields::parseInt32(fields[1]);
  r.Status = textFields::parseInt32(fields[2]);
  r.Acepted = textFields::parseInt32(fields[3]);
  r.ID = fields[4];
  r.sendFrom = fields[5];
  return r;
}
