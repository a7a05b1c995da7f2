/*
 * Runs the handlers' work as PostgreSQL transactions on connections that are opened up front and
 * lent out one at a time. Reads, writes and pings go through transact, which waits for an idle
 * connection, revives it if it was lost, sends BEGIN, hands the body a PostgresTx and then commits
 * or rolls back. PostgresTx turns constant statement texts and bound values into prepared
 * statements cached on that connection. The mutex guards the idle list alone; a borrowed
 * connection and its cache belong to the borrower until release. Database failures leave as
 * StoreError, marked retryable or defect by their SQLSTATE.
 */
#include "server/postgres_store.h"

#include <libpq-fe.h>

#include <condition_variable>
#include <map>
#include <mutex>
#include <vector>

#include "server/schema.h"

namespace server {

namespace {

using Kind = StoreError::Kind;

constexpr Oid kInt8Oid = 20;
constexpr Oid kTextOid = 25;

// Statements are written with "?"; PostgreSQL numbers its parameters. The constant texts hold no
// "?" inside literals, so every "?" is a parameter.
std::string numberParameters(const char* text) {
  std::string out;
  // Counts from 1 in order of appearance, which must match the order of the bound values: "a = ?
  // AND b = ?" becomes "a = $1 AND b = $2".
  int n = 0;
  for (const char* p = text; *p; ++p) {
    if (*p == '?') {
      out += '$' + std::to_string(++n);
    } else {
      out += *p;
    }
  }
  return out;
}

// Owns one libpq result, so it is freed on the throwing paths too. Copying is off because two
// owners would clear the same result twice; a null result is fine, since PQclear ignores it.
struct Result {
  PGresult* res = nullptr;
  explicit Result(PGresult* r) : res(r) {}
  ~Result() { PQclear(res); }
  Result(const Result&) = delete;
  Result& operator=(const Result&) = delete;
};

// Decides from the SQLSTATE class, its first two characters, whether a later attempt can help.
// "42P01" (undefined table) and "23503" (foreign key) are defects, while "40001" (serialization
// failure) falls through to a retry.
Kind kindOf(const PGresult* res) {
  const char* state = res ? PQresultErrorField(res, PG_DIAG_SQLSTATE) : nullptr;
  if (!state) return Kind::kRetry;  // no answer at all: the connection went away
  std::string_view s(state);
  // Syntax, undefined objects and data errors are faults in the server's own statements.
  if (s.substr(0, 2) == "42" || s.substr(0, 2) == "22") return Kind::kDefect;
  // 23505 is a unique violation, which a concurrent transaction can cause by inserting the same
  // key first, so it stays retryable while the other constraint failures do not.
  if (s.substr(0, 2) == "23" && s != "23505") return Kind::kDefect;
  return Kind::kRetry;
}

// libpq messages may span several lines; the cut keeps a StoreError reason to one. A null text
// gives an empty string.
std::string firstLine(const char* text) {
  std::string s = text ? text : "";
  auto nl = s.find('\n');
  return nl == std::string::npos ? s : s.substr(0, nl);
}

struct Connection {
  PGconn* conn = nullptr;
  // The text is keyed by address, not by contents. That works because Sql holds compile-time
  // constants; equal literals at two addresses would merely be prepared twice.
  std::map<std::pair<const char*, std::string>, std::string> prepared;  // (text, types) -> name
  int nextName = 0;

  ~Connection() {
    if (conn) PQfinish(conn);
  }

  // PQstatus reports what libpq last noticed and sends nothing, so a connection cut while idle
  // still looks healthy until the next statement fails on it.
  bool healthy() const { return conn && PQstatus(conn) == CONNECTION_OK; }

  [[noreturn]] void fail(const PGresult* res, const char* what) const {
    throw StoreError(kindOf(res), std::string(what) + ": " + firstLine(PQerrorMessage(conn)));
  }

  // Constant text without parameters (transaction control, session settings, the schema).
  void run(const char* text) {
    Result r(PQexec(conn, text));
    auto st = PQresultStatus(r.res);
    if (st != PGRES_COMMAND_OK && st != PGRES_TUPLES_OK) fail(r.res, "postgresql");
  }
};

class PostgresTx : public Tx {
 public:
  PostgresTx(Connection& c, Deadline deadline) : c_(c), deadline_(deadline) {}

  std::vector<Row> query(Sql sql, std::initializer_list<Value> params) override {
    Result r(execute(sql, params));
    std::vector<Row> rows;
    int n = PQntuples(r.res), cols = PQnfields(r.res);
    rows.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
      Row row;
      for (int j = 0; j < cols; ++j) {
        if (PQgetisnull(r.res, i, j)) {
          row.cells.emplace_back();
        } else {
          row.cells.emplace_back(
              std::string(PQgetvalue(r.res, i, j), static_cast<std::size_t>(PQgetlength(r.res, i, j))));
        }
      }
      rows.push_back(std::move(row));
    }
    return rows;
  }

  std::int64_t exec(Sql sql, std::initializer_list<Value> params) override {
    Result r(execute(sql, params));
    const char* tuples = PQcmdTuples(r.res);
    // PQcmdTuples gives the affected rows as text, "3" for an UPDATE that hit three, and an empty
    // string for commands that count nothing, which becomes 0.
    return tuples && *tuples ? std::stoll(tuples) : 0;
  }

 private:
  // Returns a successful result that the caller must clear; query and exec wrap it in Result at
  // once. The deadline is checked before sending, while a statement already running is bounded by
  // the session's statement_timeout instead.
  PGresult* execute(Sql sql, std::initializer_list<Value> params) {
    if (SteadyClock::now() > deadline_) throw StoreError(Kind::kRetry, "deadline passed");
    std::vector<Oid> types;
    std::vector<std::string> texts;
    std::vector<const char*> values;
    std::string signature;
    types.reserve(params.size());
    texts.reserve(params.size());
    for (const Value& v : params) {
      switch (v.kind()) {
        case Value::Kind::kNull:
          // A NULL still adds an empty text, so that texts and params keep the same indexes for
          // the loop below.
          types.push_back(kInt8Oid), texts.emplace_back(), signature += 'n';
          break;
        case Value::Kind::kInt:
          types.push_back(kInt8Oid), texts.push_back(std::to_string(v.integer())), signature += 'i';
          break;
        case Value::Kind::kText:
          types.push_back(kTextOid), texts.push_back(v.text()), signature += 't';
          break;
      }
    }
    std::size_t k = 0;
    // The pointers are taken in a second pass, once texts has stopped growing, and stay valid
    // until the call because texts lives to the end of this function.
    for (const Value& v : params) {
      values.push_back(v.kind() == Value::Kind::kNull ? nullptr : texts[k].c_str());
      ++k;
    }
    // NULL and integers are both int8 parameters, so they share one prepared statement.
    for (char& ch : signature) ch = ch == 'n' ? 'i' : ch;
    // The signature is part of the key because a prepared statement fixes its parameter types.
    // Values (5, "ab", NULL) first give "itn" and then "iti", the same key as (5, "ab", 7).
    auto key = std::make_pair(sql.text(), signature);
    auto it = c_.prepared.find(key);
    if (it == c_.prepared.end()) {
      std::string name = "s" + std::to_string(c_.nextName++);
      Result prep(PQprepare(c_.conn, name.c_str(), numberParameters(sql.text()).c_str(),
                            static_cast<int>(types.size()), types.data()));
      if (PQresultStatus(prep.res) != PGRES_COMMAND_OK) c_.fail(prep.res, "postgresql prepare");
      it = c_.prepared.emplace(key, name).first;
    }
    // With null lengths and formats and a final 0, parameters and results both travel as text,
    // which is the form Row keeps its cells in.
    PGresult* res = PQexecPrepared(c_.conn, it->second.c_str(), static_cast<int>(values.size()),
                                   values.data(), nullptr, nullptr, 0);
    auto st = PQresultStatus(res);
    if (st != PGRES_COMMAND_OK && st != PGRES_TUPLES_OK) {
      // fail throws, so the guard is what frees the result, after kindOf has read the SQLSTATE
      // from it.
      Result guard(res);
      c_.fail(res, "postgresql");
    }
    return res;
  }

  Connection& c_;
  Deadline deadline_;
};

class PostgresStore : public Store {
 public:
  explicit PostgresStore(const PostgresOptions& options) : options_(options) {
    // At least one connection is opened: with an empty pool, acquire would wait out its deadline
    // on every call, and migrate would have no connection to use.
    int n = std::max(1, options.connections);
    for (int i = 0; i < n; ++i) {
      all_.push_back(connect());
      idle_.push_back(all_.back().get());
    }
    migrate(*all_.front());
  }

  void read(Deadline deadline, const Body& body) override { transact(deadline, "BEGIN READ ONLY", body); }
  void write(Deadline deadline, const Body& body) override { transact(deadline, "BEGIN", body); }
  void ping(Deadline deadline) override {
    transact(deadline, "BEGIN READ ONLY", [](Tx& tx) { tx.query("SELECT 1", {}); });
  }
  std::string kind() const override { return "postgresql"; }

 private:
  std::unique_ptr<Connection> connect() {
    auto c = std::make_unique<Connection>();
    c->conn = PQconnectdb(options_.conninfo.c_str());
    if (!c->healthy()) {
      throw StoreError(Kind::kRetry, "cannot connect to postgresql: " + firstLine(PQerrorMessage(c->conn)));
    }
    setUpSession(*c);
    return c;
  }

  // Runs outside any transaction, so that the settings last for the session rather than being
  // undone by a later ROLLBACK.
  void setUpSession(Connection& c) {
    std::string timeout = "SET statement_timeout = " + std::to_string(options_.statementTimeoutMs);
    c.run(timeout.c_str());
    c.run("SET client_encoding = 'UTF8'");
  }

  // A lost connection is opened again; its prepared statements and session settings are gone.
  void reconnect(Connection& c) {
    PQreset(c.conn);
    c.prepared.clear();
    if (!c.healthy()) throw StoreError(Kind::kRetry, "postgresql connection lost");
    setUpSession(c);
  }

  // Creates the schema or checks the existing one inside a single transaction, so a failure
  // halfway leaves no partial tables. The advisory lock lasts until that transaction ends; a
  // second server then finds server_meta and skips the script. A missing version row is refused
  // just like a number above kSchemaVersion.
  void migrate(Connection& c) {
    c.run("BEGIN");
    try {
      // Two servers starting at once on an empty database must not both create the schema.
      c.run("SELECT pg_advisory_xact_lock(7270011)");
      PostgresTx tx(c, Deadline::max());
      auto exists = tx.one(
          "SELECT 1 FROM information_schema.tables WHERE table_schema = current_schema() "
          "AND table_name = 'server_meta'",
          {});
      if (!exists) c.run(schemaScript(kPostgresAutoId).c_str());
      auto version = tx.one("SELECT meta_value FROM server_meta WHERE meta_name = 'schema_version'", {});
      if (!version || version->integer(0) > kSchemaVersion) {
        throw StoreError(Kind::kDefect, "the store's schema version is newer than this server knows");
      }
      c.run("COMMIT");
    } catch (...) {
      PQclear(PQexec(c.conn, "ROLLBACK"));
      throw;
    }
  }

  Connection* acquire(Deadline deadline) {
    std::unique_lock lock(mutex_);
    // The predicate is tested before any waiting and again after each wake-up, so a spurious
    // wake-up cannot pop from an empty list.
    if (!free_.wait_until(lock, deadline, [&] { return !idle_.empty(); })) {
      throw StoreError(Kind::kRetry, "deadline passed waiting for a connection");
    }
    Connection* c = idle_.back();
    idle_.pop_back();
    return c;
  }

  void release(Connection* c) {
    {
      std::lock_guard lock(mutex_);
      idle_.push_back(c);
    }
    free_.notify_one();
  }

  void transact(Deadline deadline, const char* begin, const Body& body) {
    Connection* c = acquire(deadline);
    // Set up before the reconnect, which may throw: the connection returns to the pool even if
    // still broken, and its next borrower tries to reopen it.
    struct Release {
      PostgresStore* self;
      Connection* c;
      ~Release() { self->release(c); }
    } release{this, c};
    if (!c->healthy()) reconnect(*c);
    try {
      c->run(begin);
    } catch (const StoreError&) {
      // A connection cut while it sat idle (the database restarted) is found out only now; nothing
      // of this transaction has run yet, so it starts again on a new connection.
      if (c->healthy()) throw;
      reconnect(*c);
      c->run(begin);
    }
    try {
      runHook();
      PostgresTx tx(*c, deadline);
      body(tx);
      c->run("COMMIT");
    } catch (...) {
      // The rollback's own result is dropped so that the first error reaches the caller. On a lost
      // connection there is nothing to send, as the server abandons the open transaction itself.
      if (c->healthy()) PQclear(PQexec(c->conn, "ROLLBACK"));
      throw;
    }
  }

  PostgresOptions options_;
  // Owns the connections; idle_ holds plain pointers into it, which stay valid as the vector grows
  // because the objects sit on the heap.
  std::vector<std::unique_ptr<Connection>> all_;
  std::vector<Connection*> idle_;
  std::mutex mutex_;
  std::condition_variable free_;
};

}  // namespace

std::unique_ptr<Store> openPostgresStore(const PostgresOptions& options) {
  return std::make_unique<PostgresStore>(options);
}

}  // namespace server
