#pragma once
// Test harness: a fresh store of the kind under test and the real server on a free loopback port,
// spoken to over real HTTP.
#include <atomic>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "server/game_server.h"
#include "server/store.h"

namespace server::testing {

// Which store this test program runs on: SQLite, or PostgreSQL when built with
// SNIPER_TEST_POSTGRES (the same tests then run against a throw-away cluster).
bool usingPostgres();

class FreshStore {
 public:
  FreshStore();
  ~FreshStore();
  // Empty when a store could be opened; otherwise why not (the test skips with it).
  const std::string& skipReason() const { return skipReason_; }
  Store& store() { return *store_; }
  // The SQLite file, for tests that reopen it; empty for PostgreSQL.
  const std::string& sqlitePath() const { return sqlitePath_; }
  // Opens the same store again (a restarted server).
  std::unique_ptr<Store> reopen() const;

 private:
  std::unique_ptr<Store> store_;
  std::string skipReason_;
  std::string dir_;
  std::string sqlitePath_;
  std::string pgAddress_;
};

struct Reply {
  int status = 0;  // 0 when no HTTP answer arrived
  std::string body;
  std::string contentType;
  std::string cacheControl;
};

inline constexpr const char* kFormType = "application/x-www-form-urlencoded";

class TestServer {
 public:
  explicit TestServer(Store& store, ServerConfig config = {});
  ~TestServer();

  const std::string& key() const { return key_; }
  int port() const { return server_->port(); }
  Metrics& metrics() { return server_->metrics(); }

  // The encoded form the game sends.
  std::string form(int type, std::string_view owner, std::string_view payload) const;
  Reply post(const std::string& body, const std::string& path = "/GetData.php",
             const std::string& contentType = kFormType);
  Reply send(int type, std::string_view owner, std::string_view payload);
  // Sends and expects status 200; answers the body.
  std::string ask(int type, std::string_view owner, std::string_view payload = "");
  Reply get(const std::string& path, const std::string& authorization = "");

  std::vector<std::string> logLines() const;

  // Starts one more server with the same key and configuration on another store (another opening
  // of the same database): from then on post() sends each request to the next server in turn.
  void addPeer(Store& store);

 private:
  int nextPort();

  std::string key_;
  RequestLog log_;
  mutable std::mutex logMutex_;
  std::vector<std::string> lines_;
  std::unique_ptr<GameServer> server_;
  ServerConfig config_;
  std::vector<std::unique_ptr<GameServer>> peers_;
  std::atomic<std::size_t> turn_{0};
};

}  // namespace server::testing
