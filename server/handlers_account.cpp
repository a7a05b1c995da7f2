// Sign-in, account creation, main data and guest names (types 0, 1, 2, 44, 45).
#include <limits>

#include "server/handler_util.h"
#include "server/handlers.h"
#include "server/values.h"

namespace server {

namespace {

struct Login {
  const char* kind;  // "guest" or "gs"
  std::string id;
  std::string displayName;
};

void raiseGuestSequence(Tx& tx, std::int64_t n) {
  tx.exec("UPDATE server_meta SET meta_value = ? WHERE meta_name = 'guest_seq' AND meta_value < ?", {n, n});
}

// Finds the account of a login, creating it (with its two stations) when there is none.
std::int64_t findOrCreate(Tx& tx, const Login& login, const Request& request) {
  auto existing = tx.one("SELECT user_id, display_name FROM player WHERE login_kind = ? AND login_id = ?",
                         {login.kind, login.id});
  if (existing) {
    std::int64_t userId = existing->integer(0);
    if (std::string_view(login.kind) == "gs" && existing->text(1) != login.displayName) {
      tx.exec("UPDATE player SET display_name = ?, name_fold = ?, updated_at = ? WHERE user_id = ?",
              {login.displayName, foldName(login.displayName), request.now, userId});
    }
    return userId;
  }
  auto created = tx.one(
      "INSERT INTO player (main_key, login_kind, login_id, display_name, name_fold, money, gold, created_at, "
      "updated_at) VALUES (?,?,?,?,?,?,?,?,?) ON CONFLICT (login_kind, login_id) DO NOTHING RETURNING "
      "user_id",
      {newKey(), login.kind, login.id, login.displayName, foldName(login.displayName),
       request.rules->startMoney, request.rules->startGold, request.now, request.now});
  if (!created) {
    // Another transaction created this login first; answer its account.
    auto row =
        tx.one("SELECT user_id FROM player WHERE login_kind = ? AND login_id = ?", {login.kind, login.id});
    if (!row) throw StoreError(StoreError::Kind::kRetry, "account vanished while signing in");
    return row->integer(0);
  }
  std::int64_t userId = created->integer(0);
  tx.exec("INSERT INTO station (station_key, user_id, station_kind) VALUES (?, ?, 'rifle'), (?, ?, 'parts')",
          {newKey(), userId, newKey(), userId});
  return userId;
}

bool isServicesId(std::string_view owner) { return !owner.empty() && owner.size() <= kOwnerMaxBytes; }

}  // namespace

Answer handleReconnect(const Request& request, Store& store) {
  store.ping(request.deadline);
  return {};
}

Answer handleNewUser(const Request& request, Store& store) {
  Login login;
  auto guest = guestNumber(request.owner);
  if (!guest && hasGuestShape(request.owner) && request.owner == request.payload) {
    // Past the counter's range: never a services account under a guest's name.
    return refuse(request, "guest number out of range");
  }
  if (guest && request.owner == request.payload) {
    login = {"guest", request.owner, request.owner};
  } else if (isServicesId(request.owner)) {
    login = {"gs", request.owner, sanitizeDisplayName(request.payload)};
  } else {
    return refuse(request, "owner empty");
  }
  std::int64_t userId = 0;
  store.write(request.deadline, [&](Tx& tx) {
    userId = findOrCreate(tx, login, request);
    if (guest && login.kind == std::string_view("guest")) raiseGuestSequence(tx, *guest);
  });
  return {std::to_string(userId), {}};
}

Answer handleMainData(const Request& request, Store& store) {
  auto userId = parseAccount(request.owner);
  if (!userId) return refuse(request, "owner not an account number");
  Answer answer;
  store.read(request.deadline, [&](Tx& tx) {
    auto row = tx.one(
        "SELECT p.money, p.gold, p.xp, p.mission_info, p.slot_bought, p.slot_build_start, p.guide_finished, "
        "p.last_login_time, p.days_in_row, p.bonus_name, p.bonus_time, p.main_key, "
        "(SELECT COUNT(*) FROM friend_link f WHERE (f.user_low = p.user_id OR f.user_high = p.user_id) "
        "AND f.accepted = 1) FROM player p WHERE p.user_id = ?",
        {*userId});
    if (!row) {
      answer.note = "unknown account";
      return;
    }
    for (std::size_t i = 0; i < row->cells.size(); ++i) {
      if (i) answer.text += '$';
      answer.text += row->text(i);
    }
  });
  return answer;
}

Answer handleNewGuestName(const Request& request, Store& store) {
  std::int64_t n = 0;
  store.write(request.deadline, [&](Tx& tx) {
    auto row = tx.one(
        "UPDATE server_meta SET meta_value = meta_value + 1 WHERE meta_name = 'guest_seq' AND meta_value < ? "
        "RETURNING meta_value",
        {std::numeric_limits<std::int64_t>::max()});
    if (row) {
      n = row->integer(0);
    } else if (!tx.one("SELECT 1 FROM server_meta WHERE meta_name = 'guest_seq'", {})) {
      throw StoreError(StoreError::Kind::kDefect, "guest sequence missing");
    }
  });
  // At the top of the range the game's next name could not be filed as a guest.
  if (n == 0) return refuse(request, "guest counter exhausted");
  // The game adds one to the number it receives, so every answer reserves a distinct guest name.
  return {"gh" + std::to_string(n - 1), {}};
}

Answer handleServicesLogIn(const Request& request, Store& store) {
  if (!isServicesId(request.owner)) return refuse(request, "owner empty");
  // A display name may contain "$"; a guest name never does, so the last "$" separates them.
  std::size_t at = request.payload.rfind('$');
  if (at == std::string::npos) return refuse(request, "payload needs 2 fields");
  Login login{"gs", request.owner, sanitizeDisplayName(std::string_view(request.payload).substr(0, at))};
  std::string guestName = request.payload.substr(at + 1);
  std::int64_t userId = 0;
  store.write(request.deadline, [&](Tx& tx) {
    auto linked = tx.one("SELECT user_id FROM player WHERE login_kind = 'gs' AND login_id = ?", {login.id});
    if (!linked && guestNumber(guestName)) {
      // Take over the guest account: it keeps its progress, and its guest name stops signing in.
      std::int64_t moved = tx.exec(
          "UPDATE player SET login_kind = 'gs', login_id = ?, display_name = ?, name_fold = ?, updated_at = "
          "? "
          "WHERE login_kind = 'guest' AND login_id = ?",
          {login.id, login.displayName, foldName(login.displayName), request.now, guestName});
      if (moved > 0) {
        userId = findOrCreate(tx, login, request);
        return;
      }
    }
    userId = findOrCreate(tx, login, request);
  });
  return {std::to_string(userId), {}};
}

}  // namespace server
