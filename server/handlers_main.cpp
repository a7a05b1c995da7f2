// Saves of the main record and of its parts (types 3 and 25-29). Money and gold are stored as
// sent (last writer wins); experience points never go down, because saves can arrive out of order.
#include "server/field_reader.h"
#include "server/handler_util.h"
#include "server/handlers.h"

namespace server {

namespace {

// Negative currencies are stored as 0 rather than refusing the whole save.
std::int32_t clampCurrency(std::int32_t v, Answer& answer) {
  // Zero passes unchanged and without a note; -5 becomes 0 and sets the note. The note is
  // overwritten rather than added to, so several negative values in one save still give one note.
  if (v >= 0) return v;
  answer.note = "negative currency stored as 0";
  return 0;
}

// Checked before any field is read, so the fixed indexes used by the handlers stay within the
// payload.
bool fieldCount(const FieldReader& f, std::size_t n) { return f.count() == n; }

std::string countNote(std::size_t n) { return "payload needs " + std::to_string(n) + " fields"; }

}  // namespace

// Saves the whole main record from eleven fields in one UPDATE. The smaller handlers below write
// subsets of the same columns, so a change to how a column is checked or stored here usually
// belongs there as well.
Answer handleSaveMainData(const Request& request, Store& store) {
  FieldReader f(request.payload);
  if (!fieldCount(f, 11)) return refuse(request, countNote(11));
  Answer answer;
  std::int32_t money = f.int32(0), gold = f.int32(1), xp = f.int32(2), missionInfo = f.int32(3);
  int slotBought = f.flag(4);
  std::string slotStart = f.date(5);
  std::int32_t guide = f.int32(6);
  std::string lastLogin = f.date(7);
  std::int32_t days = f.int32(8);
  std::string bonusName = f.bonusName(9), bonusTime = f.date(10);
  // Must come before the clamping: until it passes, the numbers read above may come from malformed
  // fields.
  if (!f.ok()) return refuse(request, f.problem());
  money = clampCurrency(money, answer);
  gold = clampCurrency(gold, answer);
  xp = clampCurrency(xp, answer);
  if (request.owner.empty()) return refuse(request, "owner empty");
  // xp is bound twice, for the comparison and for the result. With 900 stored, a late save of 700
  // leaves 900 and a save of 950 stores 950, while money and gold take the sent values either way.
  // The bound values must keep the order of the placeholders.
  store.write(request.deadline, [&](Tx& tx) {
    tx.exec(
        "UPDATE player SET money = ?, gold = ?, xp = CASE WHEN ? > xp THEN ? ELSE xp END, mission_info = ?, "
        "slot_bought = ?, slot_build_start = ?, guide_finished = ?, last_login_time = ?, days_in_row = ?, "
        "bonus_name = ?, bonus_time = ?, updated_at = ? WHERE main_key = ?",
        {money, gold, xp, xp, missionInfo, slotBought, slotStart, guide, lastLogin, days, bonusName,
         bonusTime, request.now, request.owner});
  });
  return answer;
}

// Writes the same two slot columns as the main save, so whichever request is stored last decides
// them. The main key is matched in the WHERE clause only, and a key without a player changes no
// row.
Answer handleSaveSlotMachine(const Request& request, Store& store) {
  FieldReader f(request.payload);
  if (!fieldCount(f, 2)) return refuse(request, countNote(2));
  int bought = f.flag(0);
  std::string start = f.date(1);
  if (!f.ok()) return refuse(request, f.problem());
  store.write(request.deadline, [&](Tx& tx) {
    tx.exec("UPDATE player SET slot_bought = ?, slot_build_start = ?, updated_at = ? WHERE main_key = ?",
            {bought, start, request.now, request.owner});
  });
  return {};
}

// Stores the day count together with the login time it belongs to; one statement keeps the pair
// from being split by another save.
Answer handleSaveDaysInRow(const Request& request, Store& store) {
  FieldReader f(request.payload);
  if (!fieldCount(f, 2)) return refuse(request, countNote(2));
  std::int32_t days = f.int32(0);
  std::string lastLogin = f.date(1);
  if (!f.ok()) return refuse(request, f.problem());
  store.write(request.deadline, [&](Tx& tx) {
    tx.exec("UPDATE player SET days_in_row = ?, last_login_time = ?, updated_at = ? WHERE main_key = ?",
            {days, lastLogin, request.now, request.owner});
  });
  return {};
}

// The count is checked even for this single field, so a payload with extra fields is refused
// instead of being cut short.
Answer handleSaveGuide(const Request& request, Store& store) {
  FieldReader f(request.payload);
  if (!fieldCount(f, 1)) return refuse(request, countNote(1));
  std::int32_t guide = f.int32(0);
  if (!f.ok()) return refuse(request, f.problem());
  store.write(request.deadline, [&](Tx& tx) {
    tx.exec("UPDATE player SET guide_finished = ?, updated_at = ? WHERE main_key = ?",
            {guide, request.now, request.owner});
  });
  return {};
}

// Name and time are checked by the same readers as fields 9 and 10 of the main save, which keeps
// both ways of writing the bonus alike.
Answer handleSaveBonus(const Request& request, Store& store) {
  FieldReader f(request.payload);
  if (!fieldCount(f, 2)) return refuse(request, countNote(2));
  std::string name = f.bonusName(0), time = f.date(1);
  if (!f.ok()) return refuse(request, f.problem());
  store.write(request.deadline, [&](Tx& tx) {
    tx.exec("UPDATE player SET bonus_name = ?, bonus_time = ?, updated_at = ? WHERE main_key = ?",
            {name, time, request.now, request.owner});
  });
  return {};
}

// Returns the Answer that clampCurrency may have filled, unlike the other small saves, because a
// save can succeed and still carry a note.
Answer handleSaveCurrencies(const Request& request, Store& store) {
  FieldReader f(request.payload);
  if (!fieldCount(f, 3)) return refuse(request, countNote(3));
  Answer answer;
  std::int32_t money = f.int32(0), gold = f.int32(1), xp = f.int32(2);
  if (!f.ok()) return refuse(request, f.problem());
  money = clampCurrency(money, answer);
  gold = clampCurrency(gold, answer);
  // A negative xp becomes 0 and so cannot pass the "greater than stored" test against a stored
  // value of 0 or more.
  xp = clampCurrency(xp, answer);
  store.write(request.deadline, [&](Tx& tx) {
    tx.exec(
        "UPDATE player SET money = ?, gold = ?, xp = CASE WHEN ? > xp THEN ? ELSE xp END, updated_at = ? "
        "WHERE main_key = ?",
        {money, gold, xp, xp, request.now, request.owner});
  });
  return answer;
}

}  // namespace server
