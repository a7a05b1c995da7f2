/*
 * Turns the command line into Options and opens the store they name. parseOptions() walks the
 * arguments once and stops at the first bad one, with a message in reason and nullopt as the
 * result; a repeated option overrides its earlier value. openStore() looks only for the "sqlite:"
 * prefix and hands any other address to Postgres, so the check of the address belongs to
 * parseOptions().
 */
#include "server/options.h"

#include "server/postgres_store.h"
#include "server/sqlite_store.h"
#include "server/values.h"

namespace server {

std::string usage() {
  return "usage: sniper-server [--listen HOST:PORT] [--prefix PATH] [--store sqlite:FILE|postgresql://...] "
         "[--key-file FILE] [--threads N] [--metrics-listen HOST:PORT] [--max-connections N] "
         "[--max-connections-per-peer N] [--start-money N] [--start-gold N] [--sqlite-sync full|normal] "
         "[--quiet]";
}

namespace {

// Both bounds are inclusive; text that parseInt32() rejects gives nullopt just like a number out
// of range.
std::optional<int> parseCount(const std::string& text, int lo, int hi) {
  auto v = parseInt32(text);
  if (!v || *v < lo || *v > hi) return std::nullopt;
  return *v;
}

// HOST:PORT, with the brackets of an IPv6 host taken off.
bool parseAddress(const std::string& text, std::string* host, int* port) {
  // The last colon splits off the port, since an IPv6 host has colons of its own: "[::1]:8080"
  // gives host "::1" and port 8080. No colon, an empty host or a bad port fails before either
  // output is written.
  auto colon = text.rfind(':');
  auto p = colon == std::string::npos ? std::nullopt : parseCount(text.substr(colon + 1), 0, 65535);
  if (!p || colon == 0) return false;
  *host = text.substr(0, colon);
  if (host->size() > 2 && host->front() == '[' && host->back() == ']')
    *host = host->substr(1, host->size() - 2);
  *port = *p;
  return true;
}

}  // namespace

std::optional<Options> parseOptions(const std::vector<std::string>& args, std::string* reason) {
  Options o;
  o.server.host = "127.0.0.1";
  o.server.port = 8080;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--quiet") {
      o.quiet = true;
      continue;
    }
    if (a == "--sqlite-sync") {
      // A missing value becomes an empty string and fails the same check as a wrong one.
      std::string v = i + 1 < args.size() ? args[++i] : "";
      if (v != "full" && v != "normal") {
        *reason = "--sqlite-sync needs full or normal";
        return std::nullopt;
      }
      o.sqliteSync = v == "full" ? SqliteSync::kFull : SqliteSync::kNormal;
      continue;
    }
    // The options that take a value. A new one must be added here and get its own branch below, or
    // the final else would store it as start gold.
    if (a != "--listen" && a != "--prefix" && a != "--store" && a != "--key-file" && a != "--threads" &&
        a != "--metrics-listen" && a != "--max-connections" && a != "--max-connections-per-peer" &&
        a != "--start-money" && a != "--start-gold") {
      *reason = "unknown option " + a;
      return std::nullopt;
    }
    if (i + 1 >= args.size()) {
      *reason = a + " needs a value";
      return std::nullopt;
    }
    // Steps past the value, so the loop does not read it as an option.
    const std::string& v = args[++i];
    if (a == "--listen" || a == "--metrics-listen") {
      bool game = a == "--listen";
      if (!parseAddress(v, game ? &o.server.host : &o.server.metricsHost,
                        game ? &o.server.port : &o.server.metricsPort)) {
        *reason = a + " needs HOST:PORT";
        return std::nullopt;
      }
    } else if (a == "--max-connections" || a == "--max-connections-per-peer") {
      auto n = parseCount(v, 1, 1000000);
      if (!n) {
        *reason = a + " needs a number from 1 to 1000000";
        return std::nullopt;
      }
      (a == "--max-connections" ? o.server.maxConnections : o.server.maxConnectionsPerPeer) =
          static_cast<std::size_t>(*n);
    } else if (a == "--prefix") {
      o.server.prefix = v;
    } else if (a == "--store") {
      // rfind(prefix, 0) == 0 holds only when the address starts with that prefix.
      if (v.rfind("sqlite:", 0) != 0 && v.rfind("postgresql://", 0) != 0 && v.rfind("postgres://", 0) != 0) {
        *reason = "--store needs sqlite:FILE or postgresql://...";
        return std::nullopt;
      }
      if (v == "sqlite:") {
        *reason = "--store sqlite: needs a file";
        return std::nullopt;
      }
      o.store = v;
    } else if (a == "--key-file") {
      o.keyFile = v;
    } else if (a == "--threads") {
      auto n = parseCount(v, 1, 1024);
      if (!n) {
        *reason = "--threads needs a number from 1 to 1024";
        return std::nullopt;
      }
      o.server.threads = *n;
    } else {
      auto n = parseCount(v, 0, INT32_MAX);
      if (!n) {
        *reason = a + " needs a non-negative number";
        return std::nullopt;
      }
      (a == "--start-money" ? o.server.rules.startMoney : o.server.rules.startGold) = *n;
    }
  }
  return o;
}

std::unique_ptr<Store> openStore(const std::string& address, int connections, SqliteSync sqliteSync) {
  if (address.rfind("sqlite:", 0) == 0) {
    SqliteOptions options;
    options.synchronous = sqliteSync;
    // Drops the seven characters of "sqlite:", so "sqlite:game.db" opens "game.db".
    options.path = address.substr(7);
    options.readConnections = connections;
    return openSqliteStore(options);
  }
  PostgresOptions options;
  options.conninfo = address;
  // Postgres gets at most 8 connections: 32 becomes 8, while 4 stays 4. SQLite above takes the
  // number as given.
  options.connections = std::min(connections, 8);
  return openPostgresStore(options);
}

}  // namespace server
