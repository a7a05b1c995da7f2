#pragma once
// The storage interface the handlers run on. A handler asks for a read or a write transaction and
// runs constant statements inside it; the store commits when the body returns and rolls back when it
// throws. Both implementations (SQLite and PostgreSQL) share one schema and one statement catalogue.
#include <chrono>
#include <functional>
#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "server/sql.h"

namespace server {

using SteadyClock = std::chrono::steady_clock;
using Deadline = SteadyClock::time_point;

// A failure of the store itself. kRetry: unreachable, busy, deadline passed, a lost race; the same
// request can succeed later (answered 503). kDefect: a fault in the server (answered 500).
class StoreError : public std::runtime_error {
 public:
  enum class Kind { kRetry, kDefect };
  StoreError(Kind kind, const std::string& what) : std::runtime_error(what), kind_(kind) {}
  Kind kind() const { return kind_; }

 private:
  Kind kind_;
};

class Tx {
 public:
  virtual ~Tx() = default;
  virtual std::vector<Row> query(Sql sql, std::initializer_list<Value> params) = 0;
  // Runs a statement that returns no rows; answers the number of rows it changed.
  virtual std::int64_t exec(Sql sql, std::initializer_list<Value> params) = 0;

  // The first row, if any.
  std::optional<Row> one(Sql sql, std::initializer_list<Value> params) {
    auto rows = query(sql, params);
    if (rows.empty()) return std::nullopt;
    return std::move(rows.front());
  }
};

class Store {
 public:
  using Body = std::function<void(Tx&)>;
  virtual ~Store() = default;

  virtual void read(Deadline deadline, const Body& body) = 0;
  virtual void write(Deadline deadline, const Body& body) = 0;
  // Runs SELECT 1; throws StoreError when the store is not usable.
  virtual void ping(Deadline deadline) = 0;
  // "sqlite" or "postgresql", for logs.
  virtual std::string kind() const = 0;
  // True when no two write transactions ever overlap (SQLite: one writer at a time), so that a row
  // lock taken only to order concurrent writes can be left out.
  virtual bool writesOneAtATime() const { return false; }

  // Tests use this to make the store stall or fail: it runs at the start of every transaction
  // and ping, and may sleep or throw StoreError.
  void setHookForTesting(std::function<void()> hook) { hook_ = std::move(hook); }

 protected:
  void runHook() const {
    if (hook_) hook_();
  }

 private:
  std::function<void()> hook_;
};

}  // namespace server
