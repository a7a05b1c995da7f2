// Build queues of the two stations (types 14-23). Queue rows keep their insertion order; the first
// row is the build in progress.
#include "server/field_reader.h"
#include "server/handler_util.h"
#include "server/handlers.h"

namespace server {

namespace {

// Runs the build queues of the rifle and parts stations. An add handler parses its payload into a
// QueueItem, and addToQueue creates the owned item and the queue row that points to it in one
// write. Later requests name that row by its queue key: a move changes only its start, while a
// cancel or finish removes it and then deletes the item or marks it built. Each queue row refers
// to either a rifle or a part, and the removal code relies on that to find the right table.
constexpr int kMaxQueueRows = 3;
// Must equal the caps used when items are added directly, because both ways fill the same owned
// item tables.
constexpr int kMaxRifles = 500;
constexpr int kMaxParts = 2000;

// One shape for both kinds of build, so that addToQueue can serve both. The defaults matter: a
// parts payload without a built flag leaves built at 0. stationKind is a plain pointer and must
// outlive the item, which string literals do.
struct QueueItem {
  const char* stationKind;  // "rifle" or "parts"
  std::string name;
  std::int32_t parts[4] = {0, 0, 0, 0};  // rifles only
  int partKind = 0;                      // parts only
  int selected = 0;
  int built = 0;
  std::string mainKey;
  std::string stationKey;
  std::string start;
  int paidGold = 0;
};

// Inserts the owned item and its queue row; answers "item_id$queue_key" or the neutral "0".
Answer addToQueue(const Request& request, Store& store, const QueueItem& item) {
  // Compares the text; comparing the two char pointers directly would not be reliable.
  bool rifle = std::string_view(item.stationKind) == "rifle";
  Answer answer;
  // Drawn before the write: the writer thread runs no system calls that a write does not need.
  const std::string queueKey = newKey();
  store.write(request.deadline, [&](Tx& tx) {
    // Finds the player's station of this kind. Where writes can overlap it also locks the station,
    // so that the queue count below cannot race another insertion.
    auto owner = store.writesOneAtATime()
                     ? tx.one(
                           "SELECT user_id FROM station WHERE station_key = ? AND station_kind = ? AND "
                           "user_id = (SELECT user_id FROM player WHERE main_key = ?)",
                           {item.stationKey, item.stationKind, item.mainKey})
                     : tx.one(
                           "UPDATE station SET level = level WHERE station_key = ? AND station_kind = ? AND "
                           "user_id = (SELECT user_id FROM player WHERE main_key = ?) RETURNING user_id",
                           {item.stationKey, item.stationKind, item.mainKey});
    // A single refusal covers a wrong station key, a wrong kind and a station of another player,
    // since the query demands all three at once.
    if (!owner) {
      answer = refuse(request, "station not of this player and kind");
      return;
    }
    std::int64_t userId = owner->integer(0);
    // Parts builds skip this check, as their item has no slots.
    if (rifle && !partsFit(tx, item.parts, userId)) {
      answer = refuse(request, "part not fittable");
      return;
    }
    // A replay after a time-out carries the same payload: answer the row it already made.
    auto same = tx.one(
        "SELECT queue_key, rifle_id, part_id FROM build_queue "
        "WHERE station_key = ? AND item_name = ? AND build_start = ? AND paid_gold = ?",
        {item.stationKey, item.name, item.start, item.paidGold});
    // Comes before the caps, so a replay to a queue that is already full still gets its first
    // answer. The id is column 1 for a rifle and column 2 for a part; the key comes from the
    // stored row, and the one drawn above goes unused.
    if (same) {
      answer.text = same->text(rifle ? 1 : 2) + "$" + same->text(0);
      return;
    }
    // The queue's rows and the player's items of this kind, both capped.
    auto counts = rifle ? tx.one(
                              "SELECT (SELECT COUNT(*) FROM build_queue WHERE station_key = ?), "
                              "(SELECT COUNT(*) FROM owned_rifle WHERE user_id = ?)",
                              {item.stationKey, userId})
                        : tx.one(
                              "SELECT (SELECT COUNT(*) FROM build_queue WHERE station_key = ?), "
                              "(SELECT COUNT(*) FROM owned_part WHERE user_id = ?)",
                              {item.stationKey, userId});
    // Two rows leave room for a third; with three the request is refused. Column 0 is the queue
    // length and column 1 the number of owned items, in both forms of the query.
    if (counts->integer(0) >= kMaxQueueRows) {
      answer = refuse(request, "queue full");
      return;
    }
    if (counts->integer(1) >= (rifle ? kMaxRifles : kMaxParts)) {
      answer = refuse(request, rifle ? "rifle cap reached" : "part cap reached");
      return;
    }
    // The item goes in first because the queue row needs its id. All refusals lie above this
    // point, so an item is not created for a request that is then turned down.
    std::int64_t itemId = 0;
    if (rifle) {
      itemId =
          tx.one(
                "INSERT INTO owned_rifle (user_id, item_name, mag_part_id, scope_part_id, bipod_part_id, "
                "bullets_part_id, selected, built, created_at) VALUES (?,?,?,?,?,?,?,?,?) RETURNING rifle_id",
                {userId, item.name, Value::idOrNull(item.parts[0]), Value::idOrNull(item.parts[1]),
                 Value::idOrNull(item.parts[2]), Value::idOrNull(item.parts[3]), item.selected, item.built,
                 request.now})
              ->integer(0);
    } else {
      itemId = tx.one(
                     "INSERT INTO owned_part (user_id, item_name, part_kind, built, created_at) "
                     "VALUES (?,?,?,?,?) RETURNING part_id",
                     {userId, item.name, item.partKind, item.built, request.now})
                   ->integer(0);
    }
    // Exactly one of rifle_id and part_id is set and the other is NULL; dropFromQueue tells the
    // two kinds apart by this. part_kind is NULL for a rifle.
    tx.exec(
        "INSERT INTO build_queue (queue_key, station_key, rifle_id, part_id, item_name, part_kind, "
        "build_start, "
        "paid_gold, created_at) VALUES (?,?,?,?,?,?,?,?,?)",
        {queueKey, item.stationKey, rifle ? Value(itemId) : Value::null(),
         rifle ? Value::null() : Value(itemId), item.name, rifle ? Value::null() : Value(item.partKind),
         item.start, item.paidGold, request.now});
    answer.text = std::to_string(itemId) + "$" + queueKey;
  });
  return answer;
}

// Removes a queue row of a station of the given kind. A cancel also deletes the item unless it is
// already built (a finish that got there first wins); a finish marks the item built.
Answer dropFromQueue(const Request& request, Store& store, const char* kind, bool cancel) {
  // In this function request.owner holds the queue key, not a main key.
  if (request.owner.empty()) return refuse(request, "owner empty");
  Answer answer;
  store.write(request.deadline, [&](Tx& tx) {
    auto row = tx.one(
        "SELECT q.rifle_id, q.part_id FROM build_queue q JOIN station s ON s.station_key = q.station_key "
        "WHERE q.queue_key = ? AND s.station_kind = ?",
        {request.owner, kind});
    // A repeated cancel or finish ends here, because the first one already removed the row; the
    // item is not touched again.
    if (!row) {
      answer.note = "unknown queue row";
      return;
    }
    // The item ids were read into row above, so they outlast this delete.
    tx.exec("DELETE FROM build_queue WHERE queue_key = ?", {request.owner});
    bool rifle = !row->isNull(0);
    std::int64_t itemId = row->integer(rifle ? 0 : 1);
    // The test built = 0 sits in the DELETE itself, so a cancel removes the queue row but keeps an
    // item that is already built. A finish needs no such test, as setting built to 1 twice changes
    // nothing.
    if (cancel && rifle) {
      tx.exec("DELETE FROM owned_rifle WHERE rifle_id = ? AND built = 0", {itemId});
    } else if (cancel) {
      tx.exec("DELETE FROM owned_part WHERE part_id = ? AND built = 0", {itemId});
    } else if (rifle) {
      tx.exec("UPDATE owned_rifle SET built = 1 WHERE rifle_id = ?", {itemId});
    } else {
      tx.exec("UPDATE owned_part SET built = 1 WHERE part_id = ?", {itemId});
    }
  });
  return answer;
}

// Gives a queue row a new start time, with the queue key in request.owner and the date as the
// whole payload. The row keeps its place, because the lists sort by queue_seq and not by
// build_start.
Answer moveInQueue(const Request& request, Store& store, const char* kind) {
  if (request.owner.empty()) return refuse(request, "owner empty");
  if (!isDateText(request.payload)) return refuse(request, "field 0 malformed");
  // EXISTS ties the row to a station of the expected kind, so a parts move cannot change a rifle
  // build. When nothing matches, no row changes and the answer is the same empty one.
  store.write(request.deadline, [&](Tx& tx) {
    tx.exec(
        "UPDATE build_queue SET build_start = ? WHERE queue_key = ? AND EXISTS "
        "(SELECT 1 FROM station s WHERE s.station_key = build_queue.station_key AND s.station_kind = ?)",
        {request.payload, request.owner, kind});
  });
  return {};
}

}  // namespace

// Lists the queue of the station whose key is in request.owner. Sorting by queue_seq puts the
// build in progress first. A key that belongs to a rifle station gives an empty list.
Answer handlePartsQueue(const Request& request, Store& store) {
  std::vector<std::string> rows;
  if (request.owner.empty()) return refuse(request, "owner empty");
  store.read(request.deadline, [&](Tx& tx) {
    for (const Row& row :
         tx.query("SELECT q.part_id, q.station_key, q.build_start, q.paid_gold, q.item_name, q.part_kind, "
                  "q.queue_key "
                  "FROM build_queue q JOIN station s ON s.station_key = q.station_key "
                  "WHERE q.station_key = ? AND s.station_kind = 'parts' ORDER BY q.queue_seq",
                  {request.owner})) {
      std::string line;
      // The bound 7 must match the selected columns; the queue key comes last, so a client can use
      // it to move, cancel or finish the row.
      for (std::size_t i = 0; i < 7; ++i) line += (i ? "$" : "") + row.text(i);
      rows.push_back(std::move(line));
    }
  });
  return {joinRows(rows), {}};
}

// Like the parts queue but with six columns, since a rifle has no part kind. The queue key is
// again the last field, here at index 5.
Answer handleRifleQueue(const Request& request, Store& store) {
  std::vector<std::string> rows;
  if (request.owner.empty()) return refuse(request, "owner empty");
  store.read(request.deadline, [&](Tx& tx) {
    for (const Row& row :
         tx.query("SELECT q.rifle_id, q.station_key, q.build_start, q.paid_gold, q.item_name, q.queue_key "
                  "FROM build_queue q JOIN station s ON s.station_key = q.station_key "
                  "WHERE q.station_key = ? AND s.station_kind = 'rifle' ORDER BY q.queue_seq",
                  {request.owner})) {
      std::string line;
      for (std::size_t i = 0; i < 6; ++i) line += (i ? "$" : "") + row.text(i);
      rows.push_back(std::move(line));
    }
  });
  return {joinRows(rows), {}};
}

Answer handleAddPartsQueue(const Request& request, Store& store) {
  FieldReader f(request.payload);
  // Six fields as the parts queue form; seven when the part's own insert form (with its built
  // flag) is embedded the way the rifle queue form embeds the rifle's.
  if (f.count() != 6 && f.count() != 7) return refuse(request, "payload needs 6 or 7 fields");
  // Shifts the fields behind the optional built flag. With seven fields k is 1, so the flag is
  // field 3 and the station key, start and payment are fields 4, 5 and 6; with six fields k is 0
  // and they are fields 3, 4 and 5.
  std::size_t k = f.count() == 7 ? 1 : 0;
  QueueItem item;
  item.stationKind = "parts";
  item.name = f.itemName(0);
  item.partKind = f.intIn(1, 0, 3);
  item.mainKey = f.raw(2);
  if (k) item.built = f.flag(3);
  item.stationKey = f.raw(3 + k);
  item.start = f.date(4 + k);
  item.paidGold = f.flag(5 + k);
  // The item is filled before its fields are known to be good, so this check must stay ahead of
  // addToQueue.
  if (!f.ok()) return refuse(request, f.problem());
  return addToQueue(request, store, item);
}

// Fields 0 to 7 have the layout of the direct rifle insert; the station key, start and payment
// flag follow as fields 8 to 10. A change to one form therefore affects the other.
Answer handleAddRifleQueue(const Request& request, Store& store) {
  FieldReader f(request.payload);
  if (f.count() != 11) return refuse(request, "payload needs 11 fields");
  QueueItem item;
  item.stationKind = "rifle";
  item.name = f.itemName(0);
  // Slot i comes from field i + 1, so the mag is field 1 and the bullets are field 4, the order
  // partsFit expects.
  for (std::size_t i = 0; i < 4; ++i) item.parts[i] = f.partRef(1 + i);
  item.mainKey = f.raw(5);
  item.selected = f.flag(6);
  item.built = f.flag(7);
  item.stationKey = f.raw(8);
  item.start = f.date(9);
  item.paidGold = f.flag(10);
  if (!f.ok()) return refuse(request, f.problem());
  return addToQueue(request, store, item);
}

// The last argument chooses between cancel (true) and finish (false). The kind keeps a request for
// one station type from acting on a queue row of the other, even with a valid queue key.
Answer handleCancelPartBuild(const Request& r, Store& s) { return dropFromQueue(r, s, "parts", true); }
Answer handleFinishPartBuild(const Request& r, Store& s) { return dropFromQueue(r, s, "parts", false); }
Answer handleMovePartBuild(const Request& r, Store& s) { return moveInQueue(r, s, "parts"); }
Answer handleCancelRifleBuild(const Request& r, Store& s) { return dropFromQueue(r, s, "rifle", true); }
Answer handleFinishRifleBuild(const Request& r, Store& s) { return dropFromQueue(r, s, "rifle", false); }
Answer handleMoveRifleBuild(const Request& r, Store& s) { return moveInQueue(r, s, "rifle"); }

}  // namespace server
