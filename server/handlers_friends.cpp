// Friends, invitations and public names (types 30-36 and 40-43). A relation is one row per pair of
// players (lower id first) holding who asked and whether it was accepted.
#include <algorithm>

#include "server/handler_util.h"
#include "server/handlers.h"
#include "server/values.h"

namespace server {

namespace {

// Applies to friend requests and inviter lists alike; a longer list is refused as a whole, not cut
// short.
constexpr std::size_t kMaxIdsInList = 10;
// Counted in code points after trimming, so a name in a multi-byte script gets the same room as an
// ASCII one.
constexpr std::size_t kMaxSearchLength = 32;

bool playerExists(Tx& tx, std::int64_t userId) {
  return tx.one("SELECT 1 FROM player WHERE user_id = ?", {userId}).has_value();
}

// One id or a list separated by ";" or ",". Absent when any entry is not an account number.
std::optional<std::vector<std::int32_t>> parseIdList(std::string_view text) {
  // Both separators become ";" so that one split handles mixed lists: "12,15;9" gives 12, 15 and
  // 9. Duplicates are kept, and the callers cope with them.
  std::string unified(text);
  std::replace(unified.begin(), unified.end(), ',', ';');
  std::vector<std::int32_t> ids;
  for (std::string_view part : splitFields(unified, ';')) {
    auto id = parseAccount(part);
    if (!id) return std::nullopt;
    ids.push_back(*id);
  }
  if (ids.empty() || ids.size() > kMaxIdsInList) return std::nullopt;
  return ids;
}

// Builds one answer row: name, points, status, accepted, the other player's id, sentByThem.
// "Ann$450$1$0$7$1" is a request from player 7 still waiting. Both queries must keep name, points
// and id in columns 0, 1 and 3. The accepted flag is passed in separately because the search can
// find it null.
std::string friendRow(const Row& row, int status, int accepted, int sentByThem) {
  return row.text(0) + "$" + row.text(1) + "$" + std::to_string(status) + "$" + std::to_string(accepted) +
         "$" + row.text(3) + "$" + std::to_string(sentByThem);
}

}  // namespace

// The join picks whichever side of the pair is not the asking player. Incoming requests sort by
// the negated request time, so one made at 200 (-200) comes before one made at 100 (-100); the
// other groups get 0 there and fall through to the name order.
Answer handleFriendList(const Request& request, Store& store) {
  auto me = parseAccount(request.owner);
  if (!me) return refuse(request, "owner not an account number");
  std::vector<std::string> rows;
  store.read(request.deadline, [&](Tx& tx) {
    // Incoming pending requests first (newest first), then accepted friends, then outgoing requests.
    for (const Row& row : tx.query(
             "SELECT o.display_name, o.xp, f.accepted, o.user_id, "
             "CASE WHEN f.requester = o.user_id THEN 1 ELSE 0 END FROM friend_link f "
             "JOIN player o ON o.user_id = CASE WHEN f.user_low = ? THEN f.user_high ELSE f.user_low END "
             "WHERE f.user_low = ? OR f.user_high = ? "
             "ORDER BY CASE WHEN f.accepted = 0 AND f.requester = o.user_id THEN 0 "
             "WHEN f.accepted = 1 THEN 1 ELSE 2 END, "
             "CASE WHEN f.accepted = 0 AND f.requester <> ? THEN -f.requested_at ELSE 0 END, "
             "o.name_fold, o.user_id LIMIT 100",
             {*me, *me, *me, *me})) {
      // The status is fixed at 1 because each row here comes from an existing relation; only the
      // search can return players without one.
      rows.push_back(friendRow(row, 1, static_cast<int>(row.integer(2)), static_cast<int>(row.integer(4))));
    }
  });
  return {joinRows(rows), {}};
}

// The join rebuilds the ordered pair for each player found: when player 7 asks, player 3 is looked
// up as (3, 7) and player 12 as (7, 12). It is a left join so that players without a relation
// still appear.
Answer handleFriendSearch(const Request& request, Store& store) {
  auto me = parseAccount(request.owner);
  if (!me) return refuse(request, "owner not an account number");
  std::string_view text = trimBlanks(request.payload);
  std::size_t length = codePointCount(text);
  if (length == 0 || length > kMaxSearchLength) return refuse(request, "search text length");
  // Folded the same way as the stored name_fold column, which is what the query compares against.
  std::string folded = foldName(text);
  std::vector<std::string> rows;
  store.read(request.deadline, [&](Tx& tx) {
    // Exact matches first, then prefix matches, then the rest; never the asking player.
    for (const Row& row :
         tx.query("SELECT o.display_name, o.xp, f.accepted, o.user_id, f.requester FROM player o "
                  "LEFT JOIN friend_link f ON f.user_low = CASE WHEN o.user_id < ? THEN o.user_id ELSE ? END "
                  "AND f.user_high = CASE WHEN o.user_id < ? THEN ? ELSE o.user_id END "
                  "WHERE o.name_fold LIKE ? ESCAPE '!' AND o.user_id <> ? "
                  "ORDER BY CASE WHEN o.name_fold = ? THEN 0 WHEN o.name_fold LIKE ? ESCAPE '!' THEN 1 ELSE "
                  "2 END, "
                  "o.name_fold, o.user_id LIMIT 20",
                  {*me, *me, *me, *me, likeContains(folded), *me, folded, likePrefix(folded)})) {
      // A null requester means the left join found no relation. The accepted column is then null
      // as well, so it is read only when a relation exists.
      bool related = !row.isNull(4);
      int accepted = related ? static_cast<int>(row.integer(2)) : 0;
      int sentByThem = related && row.integer(4) == row.integer(3) ? 1 : 0;
      // A player without a relation gets zeros for all three flags, as in "Bob$90$0$0$12$0".
      rows.push_back(friendRow(row, related ? 1 : 0, accepted, sentByThem));
    }
  });
  return {joinRows(rows), {}};
}

// The pair is stored in order with the asker beside it: when player 9 asks player 4, the row is
// low 4, high 9, requester 9. That gives a pair one row whichever side asks, and a repeated id in
// the list meets the conflict clause and changes nothing.
Answer handleAddFriend(const Request& request, Store& store) {
  auto me = parseAccount(request.owner);
  if (!me) return refuse(request, "owner not an account number");
  auto ids = parseIdList(request.payload);
  if (!ids) return refuse(request, "payload not a list of account numbers");
  Answer answer;
  store.write(request.deadline, [&](Tx& tx) {
    if (!playerExists(tx, *me)) {
      answer.note = "unknown account";
      return;
    }
    for (std::int32_t other : *ids) {
      // The player's own id and unknown ids are skipped while the rest are still stored, unlike a
      // malformed entry, which refuses the whole list.
      if (other == *me || !playerExists(tx, other)) continue;
      // An existing relation is left as it is: a waiting request never turns into a friendship here.
      tx.exec(
          "INSERT INTO friend_link (user_low, user_high, requester, accepted, requested_at) VALUES "
          "(?,?,?,0,?) "
          "ON CONFLICT (user_low, user_high) DO NOTHING",
          {std::min(*me, other), std::max(*me, other), *me, request.now});
    }
  });
  return answer;
}

// Requiring the other player as requester stops players from accepting their own requests. The
// accepted = 0 test keeps the first acceptance time when the call is repeated. The answer is empty
// whether or not a row matched.
Answer handleAcceptFriend(const Request& request, Store& store) {
  auto me = parseAccount(request.owner);
  auto other = parseAccount(request.payload);
  if (!me || !other) return refuse(request, "not an account number");
  store.write(request.deadline, [&](Tx& tx) {
    // Only a request the other player sent to this one can be accepted.
    tx.exec(
        "UPDATE friend_link SET accepted = 1, accepted_at = ? "
        "WHERE user_low = ? AND user_high = ? AND requester = ? AND accepted = 0",
        {request.now, std::min(*me, *other), std::max(*me, *other), *other});
  });
  return {};
}

// The delete looks at neither the requester nor the accepted flag, so it serves to end a
// friendship, decline an incoming request and withdraw an outgoing one. With the row gone, either
// side can ask again.
Answer handleRemoveFriend(const Request& request, Store& store) {
  auto me = parseAccount(request.owner);
  auto other = parseAccount(request.payload);
  if (!me || !other) return refuse(request, "not an account number");
  store.write(request.deadline, [&](Tx& tx) {
    tx.exec("DELETE FROM friend_link WHERE user_low = ? AND user_high = ?",
            {std::min(*me, *other), std::max(*me, *other)});
  });
  return {};
}

// Counts only requests waiting for this player's decision; the requester test leaves out the ones
// this player sent.
Answer handlePendingCount(const Request& request, Store& store) {
  auto me = parseAccount(request.owner);
  if (!me) return refuse(request, "owner not an account number");
  Answer answer;
  store.read(request.deadline, [&](Tx& tx) {
    // COUNT(*) without grouping yields one row even when nothing matches, so the result is
    // dereferenced without a check.
    answer.text = tx.one(
                        "SELECT COUNT(*) FROM friend_link WHERE (user_low = ? OR user_high = ?) "
                        "AND requester <> ? AND accepted = 0",
                        {*me, *me, *me})
                      ->text(0);
  });
  return answer;
}

Answer handleInviter(const Request& request, Store& store) {
  auto me = parseAccount(request.owner);
  if (!me) return refuse(request, "owner not an account number");
  Answer answer;
  store.read(request.deadline, [&](Tx& tx) {
    auto row = tx.one("SELECT invited_by FROM player WHERE user_id = ?", {*me});
    // An unknown account also leaves the text empty, so the game cannot tell the two cases apart.
    if (row) answer.text = row->text(0);  // "" when nobody invited this player
  });
  return answer;
}

Answer handleSetInviter(const Request& request, Store& store) {
  auto me = parseAccount(request.owner);
  if (!me) return refuse(request, "owner not an account number");
  auto ids = parseIdList(request.payload);
  if (!ids) return refuse(request, "payload not a list of account numbers");
  store.write(request.deadline, [&](Tx& tx) {
    for (std::int32_t inviter : *ids) {
      // Passes over ids that cannot be inviters: for player 7 and the list "7;12;15", where 12
      // does not exist, 15 is recorded.
      if (inviter == *me || !playerExists(tx, inviter)) continue;
      // The first existing inviter is recorded once and never changes afterwards.
      tx.exec(
          "UPDATE player SET invited_by = ? WHERE user_id = ? AND invited_by IS NULL "
          "AND EXISTS (SELECT 1 FROM player i WHERE i.user_id = ?)",
          {inviter, *me, inviter});
      // Leaves the transaction body after the first usable id, even if the update changed nothing
      // because an inviter was already set.
      return;
    }
  });
  return {};
}

Answer handleInvitedCount(const Request& request, Store& store) {
  auto me = parseAccount(request.owner);
  auto threshold = parseInt32(request.payload);
  if (!me || !threshold) return refuse(request, "not a number");
  // The game sends the points at which level L ends; count players of at least level L.
  int level = levelFromXp(*threshold);
  // Level 1 has no lower bound, so negative points count too. Level 2 starts at (150 << 1) + 1 =
  // 301 and level 3 at 601. The shift is done in 64 bits because level 25 would give 2516582401,
  // which does not fit in 32.
  std::int64_t minXp = level == 1 ? std::int64_t{INT32_MIN} : (std::int64_t{150} << (level - 1)) + 1;
  // A threshold beyond the 32-bit range is answered with zero without asking the store.
  if (minXp > INT32_MAX) return {"0", {}};
  Answer answer;
  store.read(request.deadline, [&](Tx& tx) {
    // The players this one invited and its accepted friends, each found through an index, rather
    // than a test of every player.
    answer.text = tx.one(
                        "SELECT COUNT(*) FROM player o WHERE o.user_id <> ? AND o.xp >= ? AND o.user_id IN ("
                        "SELECT user_id FROM player WHERE invited_by = ? "
                        "UNION SELECT user_high FROM friend_link WHERE user_low = ? AND accepted = 1 "
                        "UNION SELECT user_low FROM friend_link WHERE user_high = ? AND accepted = 1)",
                        {*me, minXp, *me, *me, *me})
                      ->text(0);
  });
  return answer;
}

// The player is named by the payload; the owner field is not looked at. An unknown id gives an
// empty text.
Answer handleNameOf(const Request& request, Store& store) {
  auto id = parseAccount(request.payload);
  if (!id) return refuse(request, "payload not an account number");
  Answer answer;
  store.read(request.deadline, [&](Tx& tx) {
    auto row = tx.one("SELECT display_name FROM player WHERE user_id = ?", {*id});
    if (row) answer.text = row->text(0);
  });
  return answer;
}

}  // namespace server
