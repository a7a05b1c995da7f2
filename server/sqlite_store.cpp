#include "server/sqlite_store.h"

#include <sqlite3.h>

#include <condition_variable>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "server/schema.h"

namespace server {

namespace {

using Kind = StoreError::Kind;

bool isRetryable(int rc) {
  switch (rc & 0xFF) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_INTERRUPT:
    case SQLITE_IOERR:
    case SQLITE_FULL:
    case SQLITE_CANTOPEN:
    case SQLITE_NOMEM:
    case SQLITE_PROTOCOL:
      return true;
    default:
      return false;
  }
}

struct Connection {
  sqlite3* db = nullptr;
  std::unordered_map<const char*, sqlite3_stmt*> statements;
  Deadline deadline = Deadline::max();

  ~Connection() {
    for (auto& [text, stmt] : statements) sqlite3_finalize(stmt);
    if (db) sqlite3_close(db);
  }

  [[noreturn]] void fail(int rc, const char* what) const {
    std::string msg = std::string(what) + ": " + (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
    throw StoreError(isRetryable(rc) ? Kind::kRetry : Kind::kDefect, msg);
  }

  // Runs constant text (pragmas, schema, transaction control) with no bound values.
  void run(const char* text) {
    char* err = nullptr;
    int rc = sqlite3_exec(db, text, nullptr, nullptr, &err);
    if (rc != SQLITE_OK) {
      std::string msg = err ? err : sqlite3_errstr(rc);
      sqlite3_free(err);
      throw StoreError(isRetryable(rc) ? Kind::kRetry : Kind::kDefect, "sqlite: " + msg);
    }
  }

  sqlite3_stmt* prepared(Sql sql) {
    auto it = statements.find(sql.text());
    if (it != statements.end()) return it->second;
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v3(db, sql.text(), -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
    if (rc != SQLITE_OK) fail(rc, "sqlite prepare");
    statements.emplace(sql.text(), stmt);
    return stmt;
  }
};

// Interrupts a running statement once the request's deadline has passed.
int progressHandler(void* conn) {
  return SteadyClock::now() > static_cast<Connection*>(conn)->deadline ? 1 : 0;
}

std::unique_ptr<Connection> openConnection(const SqliteOptions& options, bool readOnly) {
  auto conn = std::make_unique<Connection>();
  int flags =
      SQLITE_OPEN_NOMUTEX | (readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
  int rc = sqlite3_open_v2(options.path.c_str(), &conn->db, flags, nullptr);
  if (rc != SQLITE_OK) conn->fail(rc, "cannot open sqlite store");
  sqlite3_extended_result_codes(conn->db, 1);
  sqlite3_busy_timeout(conn->db, options.busyTimeoutMs);
  conn->run("PRAGMA foreign_keys = ON");
  if (!readOnly) {
    conn->run("PRAGMA journal_mode = WAL");
    conn->run("PRAGMA synchronous = NORMAL");
  }
  sqlite3_progress_handler(conn->db, 1000, progressHandler, conn.get());
  return conn;
}

class SqliteTx : public Tx {
 public:
  explicit SqliteTx(Connection& conn) : conn_(conn) {}

  std::vector<Row> query(Sql sql, std::initializer_list<Value> params) override {
    std::vector<Row> rows;
    run(sql, params, &rows);
    return rows;
  }

  std::int64_t exec(Sql sql, std::initializer_list<Value> params) override {
    run(sql, params, nullptr);
    return sqlite3_changes(conn_.db);
  }

 private:
  void run(Sql sql, std::initializer_list<Value> params, std::vector<Row>* rows) {
    if (SteadyClock::now() > conn_.deadline) throw StoreError(Kind::kRetry, "deadline passed");
    sqlite3_stmt* stmt = conn_.prepared(sql);
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    int index = 1;
    for (const Value& v : params) {
      int rc = SQLITE_OK;
      switch (v.kind()) {
        case Value::Kind::kNull:
          rc = sqlite3_bind_null(stmt, index);
          break;
        case Value::Kind::kInt:
          rc = sqlite3_bind_int64(stmt, index, v.integer());
          break;
        case Value::Kind::kText:
          rc = sqlite3_bind_text(stmt, index, v.text().data(), static_cast<int>(v.text().size()),
                                 SQLITE_TRANSIENT);
          break;
      }
      if (rc != SQLITE_OK) conn_.fail(rc, "sqlite bind");
      ++index;
    }
    while (true) {
      int rc = sqlite3_step(stmt);
      if (rc == SQLITE_DONE) break;
      if (rc != SQLITE_ROW) {
        sqlite3_reset(stmt);
        conn_.fail(rc, "sqlite step");
      }
      if (!rows) continue;
      Row row;
      int n = sqlite3_column_count(stmt);
      row.cells.reserve(static_cast<std::size_t>(n));
      for (int i = 0; i < n; ++i) {
        if (sqlite3_column_type(stmt, i) == SQLITE_NULL) {
          row.cells.emplace_back();
        } else {
          const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, i));
          row.cells.emplace_back(std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt, i))));
        }
      }
      rows->push_back(std::move(row));
    }
    sqlite3_reset(stmt);
  }

  Connection& conn_;
};

class SqliteStore : public Store {
 public:
  explicit SqliteStore(const SqliteOptions& options) {
    writer_ = openConnection(options, false);
    migrate();
    if (options.path != ":memory:" && !options.path.empty()) {
      for (int i = 0; i < std::max(1, options.readConnections); ++i) {
        readers_.push_back(openConnection(options, true));
        idle_.push_back(readers_.back().get());
      }
    }
  }

  void read(Deadline deadline, const Body& body) override {
    if (readers_.empty()) return write(deadline, body);
    Connection* conn = acquireReader(deadline);
    struct Release {
      SqliteStore* self;
      Connection* conn;
      ~Release() { self->releaseReader(conn); }
    } release{this, conn};
    transact(*conn, deadline, "BEGIN", body);
  }

  void write(Deadline deadline, const Body& body) override {
    std::unique_lock lock(writerMutex_, deadline);
    if (!lock.owns_lock()) throw StoreError(Kind::kRetry, "deadline passed waiting for the writer");
    transact(*writer_, deadline, "BEGIN IMMEDIATE", body);
  }

  void ping(Deadline deadline) override {
    read(deadline, [](Tx& tx) { tx.query("SELECT 1", {}); });
  }

  std::string kind() const override { return "sqlite"; }

 private:
  void transact(Connection& conn, Deadline deadline, const char* begin, const Body& body) {
    conn.deadline = deadline;
    conn.run(begin);
    try {
      runHook();
      SqliteTx tx(conn);
      body(tx);
      conn.run("COMMIT");
    } catch (...) {
      sqlite3_exec(conn.db, "ROLLBACK", nullptr, nullptr, nullptr);
      conn.deadline = Deadline::max();
      throw;
    }
    conn.deadline = Deadline::max();
  }

  void migrate() {
    Connection& c = *writer_;
    c.run("BEGIN IMMEDIATE");
    try {
      SqliteTx tx(c);
      auto exists = tx.one("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'server_meta'", {});
      if (!exists) c.run(schemaScript(kSqliteAutoId).c_str());
      auto version = tx.one("SELECT meta_value FROM server_meta WHERE meta_name = 'schema_version'", {});
      if (!version || version->integer(0) > kSchemaVersion) {
        throw StoreError(Kind::kDefect, "the store's schema version is newer than this server knows");
      }
      c.run("COMMIT");
    } catch (...) {
      sqlite3_exec(c.db, "ROLLBACK", nullptr, nullptr, nullptr);
      throw;
    }
  }

  Connection* acquireReader(Deadline deadline) {
    std::unique_lock lock(poolMutex_);
    if (!poolFree_.wait_until(lock, deadline, [&] { return !idle_.empty(); })) {
      throw StoreError(Kind::kRetry, "deadline passed waiting for a read connection");
    }
    Connection* c = idle_.back();
    idle_.pop_back();
    return c;
  }

  void releaseReader(Connection* c) {
    {
      std::lock_guard lock(poolMutex_);
      idle_.push_back(c);
    }
    poolFree_.notify_one();
  }

  std::unique_ptr<Connection> writer_;
  std::timed_mutex writerMutex_;
  std::vector<std::unique_ptr<Connection>> readers_;
  std::vector<Connection*> idle_;
  std::mutex poolMutex_;
  std::condition_variable poolFree_;
};

}  // namespace

std::unique_ptr<Store> openSqliteStore(const SqliteOptions& options) {
  return std::make_unique<SqliteStore>(options);
}

}  // namespace server
