#pragma once
// One SQLite connection with its prepared statements, and the transaction view handlers run on.
#include <sqlite3.h>

#include <memory>
#include <unordered_map>

#include "server/sqlite_store.h"
#include "server/store.h"

namespace server {

struct Connection {
  sqlite3* db = nullptr;
  std::unordered_map<const char*, sqlite3_stmt*> statements;
  // The statement running now is interrupted once this has passed.
  Deadline deadline = Deadline::max();

  Connection() = default;
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;
  ~Connection();

  [[noreturn]] void fail(int rc, const char* what) const;
  // Runs constant text (pragmas, the schema) with no bound values.
  void run(const char* text);
  // Runs one transaction-control statement (BEGIN, SAVEPOINT...), prepared once per connection.
  void control(Sql sql);
  // The same for rollbacks on the way out of a failure, whose own failure changes nothing.
  void controlQuietly(Sql sql) noexcept;
  sqlite3_stmt* prepared(Sql sql);
};

// Opens the file with foreign keys on, the busy time-out and the deadline interrupt installed; a
// writer also puts the file in WAL mode with the given durability.
std::unique_ptr<Connection> openConnection(const std::string& path, int busyTimeoutMs, SqliteSync sync,
                                           bool readOnly);

// SQLite's failures that a later attempt can get past (busy, interrupted, out of space...).
bool isRetryable(int rc);

class SqliteTx : public Tx {
 public:
  explicit SqliteTx(Connection& conn) : conn_(conn) {}
  std::vector<Row> query(Sql sql, std::initializer_list<Value> params) override;
  std::int64_t exec(Sql sql, std::initializer_list<Value> params) override;

 private:
  void run(Sql sql, std::initializer_list<Value> params, std::vector<Row>* rows);
  Connection& conn_;
};

}  // namespace server
