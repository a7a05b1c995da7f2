#pragma once
// The HTTP/1.1 transport: event-driven connections on a few I/O threads (Boost.Beast on Asio) and
// a pool of worker threads that runs the handler for each whole request. A connection waiting for
// its peer (idle between requests, or a request arriving slowly) costs its buffers, never a
// worker; every request has a deadline for its head and one for the whole, and connections are
// capped per peer address and in all.
//
// Framing is strict: a length the server and a proxy in front could read differently (Content-
// Length twice or as a list, with Transfer-Encoding, not a plain number; a transfer coding that
// does not end in chunked) is refused with 400 and the connection closed. A head over the cap gets
// 431 and a body over the limit 413, both before anything else of the request is looked at.
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace server {

struct HttpLimits {
  std::size_t maxHeadBytes = 16 * 1024;  // request line and header fields together
  std::size_t maxBodyBytes = 16 * 1024;
  // From the first byte of a request to the end of its head, and to its last byte.
  std::chrono::milliseconds headTimeout{5000};
  std::chrono::milliseconds requestTimeout{10000};
  // A connection waiting for its first or next request; an answer the peer does not take.
  std::chrono::milliseconds idleTimeout{5000};
  std::chrono::milliseconds writeTimeout{5000};
  int keepAliveRequests = 100;  // served on one connection before it is closed
  std::size_t maxConnections = 10000;
  std::size_t maxConnectionsPerPeer = 256;
};

struct HttpRequest {
  std::string method;
  std::string path;  // the target's path, percent-decoded, without the query
  std::string contentType;
  std::string body;
  std::string peer;                                // the peer's address
  std::chrono::steady_clock::time_point complete;  // when its last byte arrived
};

struct HttpAnswer {
  int status = 200;
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;
};

// Runs on a worker thread, for whole requests only.
using HttpHandler = std::function<HttpAnswer(const HttpRequest&)>;

// A request the transport answered (or closed) itself: bad framing 400, too slow 408 (closed
// without an answer), head too large 431, body too large 413.
struct HttpRefusal {
  std::string peer;
  int status;
  std::string_view reason;
  double ms;  // from the request's first byte
};

// Optional observers, called on the I/O threads.
struct HttpEvents {
  std::function<void(const HttpRefusal&)> refused;
  std::function<void()> connectionRefused;  // a new connection closed at once: caps reached
};

class HttpServer {
 public:
  HttpServer(HttpLimits limits, int workerThreads, int ioThreads, HttpEvents events = {});
  ~HttpServer();
  HttpServer(const HttpServer&) = delete;
  HttpServer& operator=(const HttpServer&) = delete;

  // Binds a listener whose requests go to `handler`; port 0 picks a free port. Answers the bound
  // port, or -1 with the reason. Call before start().
  int listen(const std::string& host, int port, HttpHandler handler, std::string* reason);
  void start();
  // Closes the listeners and every connection; requests being handled finish first.
  void stop();

  std::size_t openConnections() const;
  std::size_t evictedConnections() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// The path of a request target: up to "?", with %XX decoded (a broken escape stays as it is).
std::string targetPath(std::string_view target);

}  // namespace server
