#pragma once
// The sniper-server command line and what it opens.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "server/game_server.h"
#include "server/sqlite_store.h"
#include "server/store.h"

namespace server {

struct Options {
  ServerConfig server;
  std::string store = "sqlite:data/sniper-server.sqlite";
  std::string keyFile;  // empty: the key comes from SNIPER_SERVER_KEY
  bool quiet = false;   // no request log lines
  // --sqlite-sync full|normal: full syncs every commit (survives a power loss); normal syncs at
  // checkpoints only (survives a crash of the server, may lose the last commits on power loss).
  SqliteSync sqliteSync = SqliteSync::kFull;
};

// Parses --listen HOST:PORT, --prefix PATH, --store sqlite:FILE|postgresql://..., --key-file FILE,
// --threads N, --metrics-listen HOST:PORT (no metrics without it), --max-connections N,
// --max-connections-per-peer N, --start-money N, --start-gold N, --sqlite-sync full|normal, --quiet.
// Absent (with a one-line reason) on a bad option.
std::optional<Options> parseOptions(const std::vector<std::string>& args, std::string* reason);

// Opens the store the option names; throws StoreError with a reason when it cannot.
std::unique_ptr<Store> openStore(const std::string& address, int connections,
                                 SqliteSync sqliteSync = SqliteSync::kFull);

std::string usage();

}  // namespace server
