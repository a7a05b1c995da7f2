#pragma once
// The game server's HTTP side: the form endpoint at PREFIX + "GetData.php" with its checks (path,
// method, content type, encoding, access key), the per-request deadline and the request log, and
// the /metrics page on a listener of its own.
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>

#include "server/access_keys.h"
#include "server/http_server.h"
#include "server/metrics.h"
#include "server/protocol.h"
#include "server/request_log.h"
#include "server/store.h"

namespace server {

struct ServerConfig {
  std::string host = "127.0.0.1";
  int port = 0;  // 0: any free port
  std::string prefix = "/";
  // Workers that run whole requests against the store. Connections do not hold one while they
  // wait for their peer, so this bounds the requests handled at once, not the clients.
  int threads = 64;
  // Threads that read and write the connections: each carries some 30 000 requests a second.
  int ioThreads = 4;
  // Requests served on one kept-alive connection before the server closes it.
  int keepAliveRequests = 100;
  std::chrono::milliseconds deadline{3000};  // from the whole request to its answer
  std::size_t maxBodyBytes = 16 * 1024;
  std::size_t maxHeadBytes = 16 * 1024;
  std::chrono::milliseconds headTimeout{5000};      // from a request's first byte to its head's end
  std::chrono::milliseconds requestTimeout{10000};  // from a request's first byte to its last
  std::chrono::milliseconds idleTimeout{5000};      // a kept-alive connection between requests
  std::size_t maxConnections = 10000;               // at most half the process's descriptor limit
  // Players behind one address (a carrier's NAT) share this; a reverse proxy in front needs it
  // raised to its own connection pool.
  std::size_t maxConnectionsPerPeer = 256;
  // The /metrics listener; off when the host is empty.
  std::string metricsHost;
  int metricsPort = 0;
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

  // Binds the listening sockets; false (with the reason) when an address cannot be bound.
  bool bind(std::string* reason);
  int port() const { return port_; }
  int metricsPort() const { return metricsPort_; }  // 0 when metrics are off
  // Serves until stop(); call after bind().
  void run();
  // Serves on background threads; call after bind().
  void start();
  void stop();

  Metrics& metrics() { return metrics_; }

 private:
  HttpAnswer serveGame(const HttpRequest& request);
  HttpAnswer serveMetrics(const HttpRequest& request);
  HttpAnswer finish(const HttpRequest& request, HttpAnswer answer, int type, std::string_view note);

  ServerConfig config_;
  AccessKeys keys_;
  Store& store_;
  RequestLog& log_;
  Metrics metrics_;
  std::string endpoint_;
  int port_ = 0;
  int metricsPort_ = 0;
  std::mutex runMutex_;
  std::condition_variable stopped_;
  bool stopping_ = false;
  std::unique_ptr<HttpServer> http_;  // last: its threads use the members above
};

}  // namespace server
