/*
 * Wraps one SQLite connection: opening it with its settings, caching its prepared statements and
 * running bound statements for a transaction. SqliteTx sends queries and updates through one
 * private run, which fetches the cached statement, binds the values, steps it to the end and
 * optionally collects rows. The connection's deadline is shared state, read before each such run
 * and by the progress handler during it. SQLite result codes become StoreErrors, split into
 * retryable and defect.
 */
#include "server/sqlite_connection.h"

namespace server {

namespace {

using Kind = StoreError::Kind;

// Interrupts a running statement once the request's deadline has passed.
int progressHandler(void* conn) {
  return SteadyClock::now() > static_cast<Connection*>(conn)->deadline ? 1 : 0;
}

}  // namespace

bool isRetryable(int rc) {
  // The low byte is the primary code; the mask is needed because openConnection turns on extended
  // codes. SQLITE_BUSY_SNAPSHOT, 517, gives 5, which is SQLITE_BUSY. Constraint violations are not
  // listed and so count as defects.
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

Connection::~Connection() {
  // Statements go first: sqlite3_close refuses to close a connection that still has unfinalized
  // ones.
  for (auto& [text, stmt] : statements) sqlite3_finalize(stmt);
  if (db) sqlite3_close(db);
}

void Connection::fail(int rc, const char* what) const {
  std::string msg = std::string(what) + ": " + (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
  throw StoreError(isRetryable(rc) ? Kind::kRetry : Kind::kDefect, msg);
}

void Connection::run(const char* text) {
  char* err = nullptr;
  int rc = sqlite3_exec(db, text, nullptr, nullptr, &err);
  if (rc != SQLITE_OK) {
    // The message is copied before err is freed; if SQLite supplied none, the generic text for the
    // code is used.
    std::string msg = err ? err : sqlite3_errstr(rc);
    sqlite3_free(err);
    throw StoreError(isRetryable(rc) ? Kind::kRetry : Kind::kDefect, "sqlite: " + msg);
  }
}

void Connection::control(Sql sql) {
  sqlite3_stmt* stmt = prepared(sql);
  int rc = sqlite3_step(stmt);
  // Reset comes before the check, so the cached statement is ready for its next use on failure
  // too.
  sqlite3_reset(stmt);
  if (rc != SQLITE_DONE) fail(rc, sql.text());
}

void Connection::controlQuietly(Sql sql) noexcept {
  try {
    control(sql);
  } catch (const StoreError&) {
  }
}

sqlite3_stmt* Connection::prepared(Sql sql) {
  // Looks up by the address of the constant text, not its contents. A failed prepare throws before
  // the emplace, so no null statement enters the cache.
  auto it = statements.find(sql.text());
  if (it != statements.end()) return it->second;
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v3(db, sql.text(), -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
  if (rc != SQLITE_OK) fail(rc, "sqlite prepare");
  statements.emplace(sql.text(), stmt);
  return stmt;
}

std::unique_ptr<Connection> openConnection(const std::string& path, int busyTimeoutMs, SqliteSync sync,
                                           bool readOnly) {
  auto conn = std::make_unique<Connection>();
  int flags =
      SQLITE_OPEN_NOMUTEX | (readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
  // The handle is stored in conn even before the result is checked, so a failed open is still
  // closed by the destructor.
  int rc = sqlite3_open_v2(path.c_str(), &conn->db, flags, nullptr);
  if (rc != SQLITE_OK) conn->fail(rc, "cannot open sqlite store");
  sqlite3_extended_result_codes(conn->db, 1);
  sqlite3_busy_timeout(conn->db, busyTimeoutMs);
  // SQLite keeps this setting per connection; without it, the schema's cascades and SET NULL rules
  // would not run.
  conn->run("PRAGMA foreign_keys = ON");
  if (!readOnly) {
    conn->run("PRAGMA journal_mode = WAL");
    conn->run(sync == SqliteSync::kFull ? "PRAGMA synchronous = FULL" : "PRAGMA synchronous = NORMAL");
    // The writer's cache stays valid across its own commits (no other connection writes), so a
    // larger one spares it rereading pages; it grows only as pages are used (at most 64 MiB).
    conn->run("PRAGMA cache_size = -65536");
  }
  // Called about every 1000 virtual machine instructions. The raw pointer stays valid when the
  // unique_ptr is returned, since the Connection itself does not move.
  sqlite3_progress_handler(conn->db, 1000, progressHandler, conn.get());
  return conn;
}

std::vector<Row> SqliteTx::query(Sql sql, std::initializer_list<Value> params) {
  std::vector<Row> rows;
  run(sql, params, &rows);
  return rows;
}

std::int64_t SqliteTx::exec(Sql sql, std::initializer_list<Value> params) {
  run(sql, params, nullptr);
  // Counts the rows of the latest INSERT, UPDATE or DELETE, without those changed by foreign key
  // actions.
  return sqlite3_changes(conn_.db);
}

void SqliteTx::run(Sql sql, std::initializer_list<Value> params, std::vector<Row>* rows) {
  // Short statements may finish before the progress handler is first called, so the deadline is
  // also checked here.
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
        // The value outlives the statement's use of it: the bindings are cleared before the next run.
        rc =
            sqlite3_bind_text(stmt, index, v.text().data(), static_cast<int>(v.text().size()), SQLITE_STATIC);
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
    // Without a row list the statement is still stepped to its end, so its whole effect takes
    // place.
    if (!rows) continue;
    Row row;
    int n = sqlite3_column_count(stmt);
    row.cells.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
      if (sqlite3_column_type(stmt, i) == SQLITE_NULL) {
        row.cells.emplace_back();
      } else {
        // The text is fetched before its size, because sqlite3_column_text may convert the value,
        // and the byte count must be that of the converted text.
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, i));
        row.cells.emplace_back(std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt, i))));
      }
    }
    rows->push_back(std::move(row));
  }
  sqlite3_reset(stmt);
}

}  // namespace server
