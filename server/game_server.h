#pragma once
// The HTTP side of the game server: the form endpoint at PREFIX + "GetData.php", transport checks
// (path, method, content type, size, encoding, access key), the per-request deadline, the request
// log and the /metrics page.
#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "server/access_keys.h"
#include "server/metrics.h"
#include "server/protocol.h"
#include "server/request_log.h"
#include "server/store.h"

namespace server {

struct ServerConfig {
  std::string host = "127.0.0.1";
  int port = 0;  // 0: any free port
  std::string prefix = "/";
  // The library serves one connection per thread for as long as the peer keeps it open, so the
  // thread count bounds the clients served at once.
  int threads = 64;
  // Requests served on one kept-alive connection before the server closes it (the library's own
  // default is 5, which makes a busy game client reconnect every few requests).
  int keepAliveRequests = 100;
  std::chrono::milliseconds deadline{3000};
  std::size_t maxBodyBytes = 16 * 1024;
  Rules rules;
};

// Runs of "/" collapsed into one, and a "/" at both ends of a prefix.
std::string collapseSlashes(std::string_view path);
std::string endpointPath(std::string_view prefix);
bool isLoopbackHost(std::string_view host);

class GameServer {
 public:
  GameServer(ServerConfig config, AccessKeys keys, Store& store, RequestLog& log);
  ~GameServer();
  GameServer(const GameServer&) = delete;
  GameServer& operator=(const GameServer&) = delete;

  // Binds the listening socket; false (with the reason) when the address cannot be bound.
  bool bind(std::string* reason);
  int port() const { return port_; }
  // Serves until stop(); call after bind().
  void run();
  // Serves on a background thread; call after bind().
  void start();
  void stop();

  Metrics& metrics() { return metrics_; }

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  ServerConfig config_;
  AccessKeys keys_;
  Store& store_;
  RequestLog& log_;
  Metrics metrics_;
  int port_ = 0;
  std::thread thread_;
};

}  // namespace server
