#pragma once
// The PostgreSQL store for larger deployments: libpq with a small pool of connections.
#include <memory>
#include <string>

#include "server/store.h"

namespace server {

struct PostgresOptions {
  std::string conninfo;  // a postgresql:// address or a libpq key=value text
  int connections = 4;
  int statementTimeoutMs = 2000;
};

// Connects, creating the schema when the database has none; throws StoreError with a reason.
std::unique_ptr<Store> openPostgresStore(const PostgresOptions& options);

}  // namespace server
