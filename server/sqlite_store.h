#pragma once
// The embedded store: one SQLite file in WAL mode, written through one connection at a time and read
// through a small pool of read-only connections.
#include <memory>
#include <string>

#include "server/store.h"

namespace server {

// How a commit reaches the disk. kFull: the WAL is synced at every commit, so an answered write
// survives a power loss or an OS crash. kNormal: synced only at checkpoints; an answered write
// survives a crash of the server process, while a power loss can lose the last commits (never the
// file's consistency).
enum class SqliteSync { kFull, kNormal };

struct SqliteOptions {
  std::string path;         // a file, or ":memory:" for a private in-memory store
  int readConnections = 4;  // ignored for ":memory:", which reads through the writer
  int busyTimeoutMs = 2000;
  SqliteSync synchronous = SqliteSync::kFull;
};

// Opens (creating and migrating when needed) the store; throws StoreError with a one-line reason.
std::unique_ptr<Store> openSqliteStore(const SqliteOptions& options);

}  // namespace server
