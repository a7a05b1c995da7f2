// Mission scores and finished missions (types 37-39). A posted score means the mission was won,
// so the rows of mission_result are also the player's finished missions.
#include "server/field_reader.h"
#include "server/handler_util.h"
#include "server/handlers.h"

namespace server {

namespace {

// Keeps one best result per player and mission and builds score lists and the finished list from
// those rows. Posting a score checks it, merges it into the player's row in a write, and then
// reads the top ten in a separate read. The friend list uses the same row format through scoreRows
// but limits the players to the caller and accepted friends. The finished list needs only the
// presence of a row, not its score.
constexpr std::int32_t kMaxMission = 999;

// Expects score, display name and user id as the first three columns, in that order; both score
// queries must select them so.
std::string scoreRows(const std::vector<Row>& rows) {
  std::vector<std::string> out;
  for (const Row& row : rows) out.push_back(row.text(0) + "$" + row.text(1) + "$" + row.text(2));
  return joinRows(out);
}

}  // namespace

// A score that cannot be stored does not end the request: with a well-formed payload the caller
// still gets the mission's top list.
Answer handlePostScore(const Request& request, Store& store) {
  FieldReader f(request.payload);
  if (f.count() != 2) return refuse(request, "payload needs 2 fields");
  std::int32_t mission = f.intIn(0, 0, kMaxMission);
  std::int32_t score = f.int32(1);
  if (!f.ok()) return refuse(request, f.problem());
  auto me = parseAccount(request.owner);
  // Both ends count as plausible: with a bound of 1000, the scores -1000 and 1000 are stored and
  // 1001 is not.
  bool plausible = score >= -request.rules->scoreBound && score <= request.rules->scoreBound;
  Answer answer;
  if (!plausible) answer.note = "score outside the plausible range, not stored";
  if (me && plausible) {
    store.write(request.deadline, [&](Tx& tx) {
      // Leaves the callback without inserting when the account has no player row; the top list is
      // still read afterwards.
      if (!tx.one("SELECT 1 FROM player WHERE user_id = ?", {*me})) return;
      // Keep the best score and the time it was first reached.
      tx.exec(
          "INSERT INTO mission_result (user_id, mission_id, best_score, best_at, first_won_at) VALUES "
          "(?,?,?,?,?) "
          "ON CONFLICT (user_id, mission_id) DO UPDATE SET "
          "best_at = CASE WHEN excluded.best_score > mission_result.best_score THEN excluded.best_at "
          "ELSE mission_result.best_at END, "
          "best_score = CASE WHEN excluded.best_score > mission_result.best_score THEN excluded.best_score "
          "ELSE mission_result.best_score END",
          {*me, mission, score, request.now, request.now});
    });
  }
  // The top list is read after the commit, so it already holds this score; reading it outside the
  // write keeps the single writer free for writes.
  store.read(request.deadline, [&](Tx& tx) {
    // Equal scores rank by the earlier best_at, then by user id, so the order is the same on each
    // read.
    answer.text = scoreRows(
        tx.query("SELECT m.best_score, p.display_name, p.user_id FROM mission_result m JOIN player p "
                 "ON p.user_id = m.user_id WHERE m.mission_id = ? ORDER BY m.best_score DESC, m.best_at, "
                 "m.user_id LIMIT 10",
                 {mission}));
  });
  return answer;
}

// Refuses an owner that is not an account number, since without one there is no circle of friends
// to list.
Answer handleFriendScores(const Request& request, Store& store) {
  auto mission = parseInt32(request.payload);
  if (!mission || *mission < 0 || *mission > kMaxMission) return refuse(request, "payload not a mission id");
  auto me = parseAccount(request.owner);
  if (!me) return refuse(request, "owner not an account number");
  Answer answer;
  // A friendship is one row holding two ids, and the CASE picks the other one: for player 7, the
  // row (3, 7) gives 3 and the row (7, 12) gives 12. Links not yet accepted are left out. The
  // player's own row is matched separately, so it competes for the ten places too.
  store.read(request.deadline, [&](Tx& tx) {
    answer.text = scoreRows(
        tx.query("SELECT m.best_score, p.display_name, p.user_id FROM mission_result m JOIN player p "
                 "ON p.user_id = m.user_id WHERE m.mission_id = ? AND (m.user_id = ? OR m.user_id IN "
                 "(SELECT CASE WHEN user_low = ? THEN user_high ELSE user_low END FROM friend_link "
                 "WHERE (user_low = ? OR user_high = ?) AND accepted = 1)) "
                 "ORDER BY m.best_score DESC, m.best_at, m.user_id LIMIT 10",
                 {*mission, *me, *me, *me, *me}));
  });
  return answer;
}

// Any stored result counts as finished, whatever its score. A player without results gets an empty
// list, not a refusal.
Answer handleFinishedMissions(const Request& request, Store& store) {
  auto me = parseAccount(request.owner);
  if (!me) return refuse(request, "owner not an account number");
  std::vector<std::string> ids;
  store.read(request.deadline, [&](Tx& tx) {
    for (const Row& row :
         tx.query("SELECT mission_id FROM mission_result WHERE user_id = ? ORDER BY mission_id", {*me})) {
      ids.push_back(row.text(0));
    }
  });
  return {joinRows(ids), {}};
}

}  // namespace server
