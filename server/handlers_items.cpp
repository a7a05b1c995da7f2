// Stations, owned rifles and owned parts (types 4-13 and 24).
#include "server/field_reader.h"
#include "server/handler_util.h"
#include "server/handlers.h"

namespace server {

namespace {

// Answers requests about stations, owned rifles and owned parts. The handlers that use the store
// check the request's owner or payload first and refuse before touching it, then do their SQL
// inside one read or write callback. That callback fills locals captured by reference, so a return
// inside it ends only the callback, and the handler still returns whatever was set. Adding and
// fitting a rifle share partsFit, while the rifle and parts forms of the station handlers differ
// only in a kind string.
constexpr int kMaxRifles = 500;
// Equals the LIMIT of the part list query, as the rifle cap equals the LIMIT of the rifle list.
// Raise a cap and its LIMIT together, or the newest ids drop off the end of the list. The build
// queue code keeps its own copies of both caps.
constexpr int kMaxParts = 2000;
constexpr int kMaxLevel = 1000;

// Part kinds by slot of a rifle form (mag, scope, bipod, bullets).
constexpr int kSlotKinds[4] = {0, 1, 3, 2};

// Joins from the main key in request.owner to that player's station of one kind and answers level,
// upgrade start, station key and payment flag, separated by '$'. The answer follows the order of
// the SELECT columns, so a column added in the middle shifts the fields behind it.
Answer readStation(const Request& request, Store& store, const char* kind) {
  Answer answer;
  if (request.owner.empty()) return refuse(request, "owner empty");
  store.read(request.deadline, [&](Tx& tx) {
    auto row = tx.one(
        "SELECT s.level, s.upgrade_start, s.station_key, s.paid_gold FROM station s "
        "JOIN player p ON p.user_id = s.user_id WHERE p.main_key = ? AND s.station_kind = ?",
        {request.owner, kind});
    // The join also comes back empty when the player exists but has no station of this kind; the
    // text then stays empty.
    if (!row) {
      answer.note = "unknown main key";
      return;
    }
    answer.text = row->text(0) + "$" + row->text(1) + "$" + row->text(2) + "$" + row->text(3);
  });
  return answer;
}

// Reads all three fields before asking f.ok() once, so none of the values may be used above that
// check.
Answer saveStation(const Request& request, Store& store, const char* kind) {
  FieldReader f(request.payload);
  if (f.count() != 3) return refuse(request, "payload needs 3 fields");
  std::int32_t level = f.intIn(0, 1, kMaxLevel);
  std::string start = f.date(1);
  int paidGold = f.flag(2);
  if (!f.ok()) return refuse(request, f.problem());
  // With a stored level of 5, a save of level 3 fails the test 3 > 5 and leaves 5, while a save of
  // level 6 stores 6. The level is bound twice because it fills two placeholders, the comparison
  // and the result.
  store.write(request.deadline, [&](Tx& tx) {
    // A stale or replayed save never lowers the level; its start and payment are still stored.
    tx.exec(
        "UPDATE station SET level = CASE WHEN ? > level THEN ? ELSE level END, upgrade_start = ?, paid_gold "
        "= ? "
        "WHERE station_kind = ? AND user_id = (SELECT user_id FROM player WHERE main_key = ?)",
        {level, level, start, paidGold, kind, request.owner});
  });
  return {};
}

}  // namespace

// Checks the four slots in the order mag, scope, bipod, bullets and stops at the first part that
// does not fit. It takes the caller's Tx so that the check and the write that follows belong to
// the same callback. The build queue uses it too, which is why it sits outside the unnamed
// namespace.
bool partsFit(Tx& tx, const std::int32_t (&parts)[4], std::int64_t userId) {
  for (int slot = 0; slot < 4; ++slot) {
    // The slot number is not the part kind: slot 2 (bipod) needs kind 3 and slot 3 (bullets) needs
    // kind 2. Passing the slot itself would swap those two.
    if (!partFits(tx, parts[slot], userId, kSlotKinds[slot])) return false;
  }
  return true;
}

// The kind is bound into the WHERE clause, so these strings must equal the stored station_kind
// values exactly.
Answer handleRifleStation(const Request& r, Store& s) { return readStation(r, s, "rifle"); }
Answer handlePartsStation(const Request& r, Store& s) { return readStation(r, s, "parts"); }
Answer handleSaveRifleStation(const Request& r, Store& s) { return saveStation(r, s, "rifle"); }
Answer handleSavePartsStation(const Request& r, Store& s) { return saveStation(r, s, "parts"); }

// Lists a player's rifles in id order, eight '$' separated fields to a row. An unknown main key
// simply matches no rows and gives an empty list, without a note.
Answer handleRifleList(const Request& request, Store& store) {
  std::vector<std::string> rows;
  if (request.owner.empty()) return refuse(request, "owner empty");
  store.read(request.deadline, [&](Tx& tx) {
    for (const Row& row : tx.query("SELECT r.rifle_id, r.item_name, r.mag_part_id, r.scope_part_id, "
                                   "r.bipod_part_id, r.bullets_part_id, "
                                   "r.selected, r.built FROM owned_rifle r JOIN player p ON p.user_id = "
                                   "r.user_id WHERE p.main_key = ? "
                                   "ORDER BY r.rifle_id LIMIT 500",
                                   {request.owner})) {
      std::string line;
      // The bound 8 must match the number of selected columns. The separator goes before each
      // field but the first, so empty part slots still keep their place.
      for (std::size_t i = 0; i < 8; ++i) {
        if (i) line += '$';
        line += row.text(i);  // a part slot without a part is an empty field
      }
      rows.push_back(std::move(line));
    }
  });
  return {joinRows(rows), {}};
}

// Works like the rifle list, with four fields to a row: part id, name, kind and built flag.
Answer handlePartList(const Request& request, Store& store) {
  std::vector<std::string> rows;
  if (request.owner.empty()) return refuse(request, "owner empty");
  store.read(request.deadline, [&](Tx& tx) {
    for (const Row& row :
         tx.query("SELECT o.part_id, o.item_name, o.part_kind, o.built FROM owned_part o JOIN player p "
                  "ON p.user_id = o.user_id WHERE p.main_key = ? ORDER BY o.part_id LIMIT 2000",
                  {request.owner})) {
      rows.push_back(row.text(0) + "$" + row.text(1) + "$" + row.text(2) + "$" + row.text(3));
    }
  });
  return {joinRows(rows), {}};
}

// Here request.owner carries a rifle id, not a main key. The player is taken from the rifle's own
// row, and the parts are then checked against that player.
Answer handleFitRifle(const Request& request, Store& store) {
  auto rifleId = parseAccount(request.owner);
  if (!rifleId) return refuse(request, "owner not a rifle id");
  FieldReader f(request.payload);
  if (f.count() != 4) return refuse(request, "payload needs 4 fields");
  std::int32_t parts[4] = {f.partRef(0), f.partRef(1), f.partRef(2), f.partRef(3)};
  if (!f.ok()) return refuse(request, f.problem());
  Answer answer;
  store.write(request.deadline, [&](Tx& tx) {
    auto rifle = tx.one("SELECT user_id FROM owned_rifle WHERE rifle_id = ?", {*rifleId});
    if (!rifle) {
      answer.note = "unknown rifle";
      return;
    }
    // Only built parts of the right kind that belong to the rifle's owner can be fitted.
    if (!partsFit(tx, parts, rifle->integer(0))) {
      answer.note = "part not fittable";
      return;
    }
    // All four slots are written at once, so the payload must describe the whole fitting; a slot
    // cannot be left out to keep its present part.
    tx.exec(
        "UPDATE owned_rifle SET mag_part_id = ?, scope_part_id = ?, bipod_part_id = ?, bullets_part_id = ? "
        "WHERE rifle_id = ?",
        {Value::idOrNull(parts[0]), Value::idOrNull(parts[1]), Value::idOrNull(parts[2]),
         Value::idOrNull(parts[3]), *rifleId});
  });
  return answer;
}

// Runs its checks in a fixed order inside one write: player, parts, replay, cap, insert. Each
// refusal comes before the first change, so a refused request leaves no row behind.
Answer handleAddRifle(const Request& request, Store& store) {
  FieldReader f(request.payload);
  if (f.count() != 8) return refuse(request, "payload needs 8 fields");
  std::string name = f.itemName(0);
  // Fields 1 to 4 arrive in slot order, which partsFit and the INSERT below both rely on.
  std::int32_t parts[4] = {f.partRef(1), f.partRef(2), f.partRef(3), f.partRef(4)};
  std::string mainKey = f.raw(5);
  int selected = f.flag(6), built = f.flag(7);
  if (!f.ok()) return refuse(request, f.problem());
  Answer answer;
  store.write(request.deadline, [&](Tx& tx) {
    auto userId = userOfMainKey(tx, mainKey);
    if (!userId) {
      answer = refuse(request, "unknown main key");
      return;
    }
    if (!partsFit(tx, parts, *userId)) {
      answer = refuse(request, "part not fittable");
      return;
    }
    // A replay (the shop never gives the same item twice) answers the rifle it already made.
    auto same = tx.one("SELECT rifle_id FROM owned_rifle WHERE user_id = ? AND item_name = ? AND built = ?",
                       {*userId, name, built});
    // Tested before the cap, so a player who already holds 500 rifles still gets the id of the one
    // a replay asks about. The existing row is left as it is, including its selected flag.
    if (same) {
      answer.text = same->text(0);
      return;
    }
    // COUNT(*) without GROUP BY gives exactly one row, so the result is used without a test. At
    // 499 rifles the insert goes ahead and makes 500; at 500 it is refused.
    if (tx.one("SELECT COUNT(*) FROM owned_rifle WHERE user_id = ?", {*userId})->integer(0) >= kMaxRifles) {
      answer = refuse(request, "rifle cap reached");
      return;
    }
    auto created = tx.one(
        "INSERT INTO owned_rifle (user_id, item_name, mag_part_id, scope_part_id, bipod_part_id, "
        "bullets_part_id, "
        "selected, built, created_at) VALUES (?,?,?,?,?,?,?,?,?) RETURNING rifle_id",
        {*userId, name, Value::idOrNull(parts[0]), Value::idOrNull(parts[1]), Value::idOrNull(parts[2]),
         Value::idOrNull(parts[3]), selected, built, request.now});
    std::int64_t rifleId = created->integer(0);
    // Clears the player's other rifles after the insert, because the new id is needed to leave the
    // new rifle out. Both statements share one write, which keeps a single selected rifle.
    if (selected) {
      tx.exec("UPDATE owned_rifle SET selected = 0 WHERE user_id = ? AND rifle_id <> ?", {*userId, rifleId});
    }
    answer.text = std::to_string(rifleId);
  });
  return answer;
}

// Takes part in no store work; it gives request types without a function an empty text and a note.
Answer handleNothing(const Request&, Store&) { return {"", "type not used"}; }

// Follows the same order as adding a rifle, but a part has no slots to check and no selection to
// clear.
Answer handleAddPart(const Request& request, Store& store) {
  FieldReader f(request.payload);
  if (f.count() != 4) return refuse(request, "payload needs 4 fields");
  std::string name = f.itemName(0);
  std::int32_t kind = f.intIn(1, 0, 3);
  std::string mainKey = f.raw(2);
  int built = f.flag(3);
  if (!f.ok()) return refuse(request, f.problem());
  Answer answer;
  store.write(request.deadline, [&](Tx& tx) {
    auto userId = userOfMainKey(tx, mainKey);
    if (!userId) {
      answer = refuse(request, "unknown main key");
      return;
    }
    auto same = tx.one(
        "SELECT part_id FROM owned_part WHERE user_id = ? AND item_name = ? AND part_kind = ? AND built = ?",
        {*userId, name, kind, built});
    // Name, kind and built flag together identify a replay, so the same name under another kind
    // makes a new part.
    if (same) {
      answer.text = same->text(0);
      return;
    }
    if (tx.one("SELECT COUNT(*) FROM owned_part WHERE user_id = ?", {*userId})->integer(0) >= kMaxParts) {
      answer = refuse(request, "part cap reached");
      return;
    }
    auto created = tx.one(
        "INSERT INTO owned_part (user_id, item_name, part_kind, built, created_at) VALUES (?,?,?,?,?) "
        "RETURNING part_id",
        {*userId, name, kind, built, request.now});
    answer.text = created->text(0);
  });
  return answer;
}

// The rifle id comes from the payload and the player from the main key in request.owner; the
// UPDATE needs both to agree. If the rifle is not a built one of this player, EXISTS is false for
// every row and the earlier selection stays.
Answer handleSelectRifle(const Request& request, Store& store) {
  auto rifleId = parseAccount(request.payload);
  if (!rifleId) return refuse(request, "payload not a rifle id");
  Answer answer;
  store.write(request.deadline, [&](Tx& tx) {
    auto userId = userOfMainKey(tx, request.owner);
    if (!userId) {
      answer.note = "unknown main key";
      return;
    }
    // Selects the rifle and clears the others in one statement, only when the rifle is a built
    // rifle of this player.
    tx.exec(
        "UPDATE owned_rifle SET selected = CASE WHEN rifle_id = ? THEN 1 ELSE 0 END WHERE user_id = ? AND "
        "EXISTS (SELECT 1 FROM owned_rifle r2 WHERE r2.rifle_id = ? AND r2.user_id = ? AND r2.built = 1)",
        {*rifleId, *userId, *rifleId, *userId});
  });
  return answer;
}

}  // namespace server
