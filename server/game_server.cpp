/*
 * Answers the game's form posts and a metrics page over HTTP, on separate listeners. A post passes
 * its checks, becomes a Request that dispatch() runs against the store, and comes back as an HTTP
 * answer, with store failures turned into statuses. Both handlers return through finish(), which
 * feeds the metrics and the log; requests that HttpServer refuses itself reach them through a
 * callback set in the constructor. bind() comes before start() or run(), and stop() releases a
 * thread waiting in run().
 */
#include "server/game_server.h"

#include <sys/resource.h>

#include <algorithm>
#include <ctime>

#include "server/form.h"
#include "server/handlers.h"

namespace server {

std::string collapseSlashes(std::string_view path) {
  std::string out;
  for (char c : path) {
    if (c == '/' && !out.empty() && out.back() == '/') continue;
    out += c;
  }
  return out;
}

// Slashes are added at both ends first and collapsed afterwards, so "", "/" and "//" all give
// "/GetData.php", and "game" and "/game/" both give "/game/GetData.php".
std::string endpointPath(std::string_view prefix) {
  std::string p = "/" + std::string(prefix) + "/";
  return collapseSlashes(p) + "GetData.php";
}

bool isLoopbackHost(std::string_view host) {
  return host == "localhost" || host == "::1" || host == "[::1]" || host.substr(0, 4) == "127.";
}

namespace {

constexpr const char* kKeyField = "reLzTeThvYvTe";
constexpr const char* kOwnerField = "lkqp897";
constexpr const char* kPayloadField = "UseDat";
constexpr const char* kTypeField = "type";

double msSince(SteadyClock::time_point t0) {
  return std::chrono::duration<double, std::milli>(SteadyClock::now() - t0).count();
}

HttpAnswer status(int code) { return HttpAnswer{code, {}, {}}; }

HttpAnswer onlyAllows(const char* method) { return HttpAnswer{405, {{"Allow", method}}, {}}; }

// Half the descriptors the process may open go to client connections; the rest stay for the
// store, the log and the listeners, so that accepting never starves them.
std::size_t connectionCap(std::size_t wanted) {
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return wanted;
  // With a descriptor limit of 1024 and 10000 wanted, the cap is 512. The lower bound of 1 keeps a
  // tiny limit from yielding a cap of zero.
  return std::max<std::size_t>(1, std::min<std::size_t>(wanted, limit.rlim_cur / 2));
}

}  // namespace

// endpoint_ is built from config_, not from the parameter, which has been moved from by then; this
// relies on config_ being declared before endpoint_.
GameServer::GameServer(ServerConfig config, AccessKeys keys, Store& store, RequestLog& log)
    : config_(std::move(config)),
      keys_(std::move(keys)),
      store_(store),
      log_(log),
      endpoint_(endpointPath(config_.prefix)) {
  HttpLimits limits;
  limits.maxHeadBytes = config_.maxHeadBytes;
  limits.maxBodyBytes = config_.maxBodyBytes;
  limits.headTimeout = config_.headTimeout;
  limits.requestTimeout = config_.requestTimeout;
  limits.idleTimeout = config_.idleTimeout;
  limits.keepAliveRequests = std::max(1, config_.keepAliveRequests);
  limits.maxConnections = connectionCap(config_.maxConnections);
  limits.maxConnectionsPerPeer = config_.maxConnectionsPerPeer;
  HttpEvents events;
  // These requests never reached a handler, so they are recorded here with type -1 instead of
  // through finish().
  events.refused = [this](const HttpRefusal& r) {
    metrics_.recordRequest(-1, r.status, r.ms / 1000.0);
    log_.request(r.peer, -1, r.status, r.ms, r.reason);
  };
  events.connectionRefused = [this] { metrics_.recordConnectionRefused(); };
  http_ = std::make_unique<HttpServer>(limits, std::max(1, config_.threads), std::max(1, config_.ioThreads),
                                       std::move(events));
}

GameServer::~GameServer() { stop(); }

// The time runs from the moment the request was complete, so any wait for a worker counts too.
// Metrics take seconds, the log takes milliseconds. Type -1 marks answers given before a type was
// read.
HttpAnswer GameServer::finish(const HttpRequest& request, HttpAnswer answer, int type,
                              std::string_view note) {
  double ms = msSince(request.complete);
  metrics_.recordRequest(type, answer.status, ms / 1000.0);
  log_.request(request.peer, type, answer.status, ms, note);
  return answer;
}

HttpAnswer GameServer::serveGame(const HttpRequest& req) {
  const bool atEndpoint = collapseSlashes(req.path) == endpoint_;
  if (!atEndpoint) return finish(req, status(404), -1, "wrong path");
  if (req.method != "POST") return finish(req, onlyAllows("POST"), -1, "method not allowed");
  if (!isFormContentType(req.contentType)) return finish(req, status(415), -1, "not a form");
  auto form = decodeForm(req.body);
  if (!form) return finish(req, status(400), -1, "broken form encoding");
  const std::string* key = form->find(kKeyField);
  // The key is itself a form field, so it can only be checked after decoding. A missing key and a
  // wrong one get the same answer.
  if (!key || !keys_.accepts(*key)) return finish(req, status(403), -1, "access key missing or wrong");

  Request request;
  const std::string* type = form->find(kTypeField);
  request.type = type ? parseType(*type) : -1;
  if (const std::string* owner = form->find(kOwnerField)) request.owner = *owner;
  if (const std::string* payload = form->find(kPayloadField)) request.payload = *payload;
  request.now = static_cast<std::int64_t>(std::time(nullptr));
  // Counted from the request's arrival in full, so time spent waiting for a worker uses up part of
  // the store's budget.
  request.deadline = req.complete + config_.deadline;
  request.rules = &config_.rules;
  try {
    Answer answer = dispatch(request, store_);
    HttpAnswer ok{200,
                  {{"Content-Type", "text/plain; charset=utf-8"}, {"Cache-Control", "no-store"}},
                  std::move(answer.text)};
    return finish(req, std::move(ok), request.type, answer.note);
  } catch (const StoreError& e) {
    metrics_.recordStoreError();
    // Only a kRetry failure answers 503, which tells the client that a later attempt may work;
    // other store failures answer 500.
    bool retry = e.kind() == StoreError::Kind::kRetry;
    return finish(req, status(retry ? 503 : 500), request.type, std::string("store: ") + e.what());
  } catch (const std::exception& e) {
    return finish(req, status(500), request.type, std::string("defect: ") + e.what());
  }
}

HttpAnswer GameServer::serveMetrics(const HttpRequest& req) {
  if (req.path != "/metrics") return finish(req, status(404), -1, "wrong path");
  if (req.method != "GET") return finish(req, onlyAllows("GET"), -1, "method not allowed");
  // The connection figures are copied in just before rendering so that the page shows current
  // ones. The page's own request is recorded afterwards, in finish(), and so first shows on the
  // next page.
  metrics_.setConnections(http_->openConnections(), http_->evictedConnections());
  HttpAnswer page{200, {{"Content-Type", "text/plain; version=0.0.4; charset=utf-8"}}, metrics_.render()};
  return finish(req, std::move(page), -1, "metrics");
}

bool GameServer::bind(std::string* reason) {
  port_ = http_->listen(
      config_.host, config_.port, [this](const HttpRequest& r) { return serveGame(r); }, reason);
  if (port_ <= 0) return false;
  if (!config_.metricsHost.empty()) {
    metricsPort_ = http_->listen(
        config_.metricsHost, config_.metricsPort, [this](const HttpRequest& r) { return serveMetrics(r); },
        reason);
    if (metricsPort_ <= 0) return false;
  }
  return true;
}

void GameServer::run() {
  start();
  std::unique_lock lock(runMutex_);
  // The flag is tested before sleeping, so a stop() that came earlier is not missed. It is never
  // cleared: after a stop, run() returns at once.
  stopped_.wait(lock, [this] { return stopping_; });
}

void GameServer::start() { http_->start(); }

// The HTTP server is stopped before the flag is set, so run() returns only after http_->stop() has
// finished. The destructor calls this again after an explicit stop(), so http_->stop() has to
// tolerate a second call.
void GameServer::stop() {
  http_->stop();
  {
    std::lock_guard lock(runMutex_);
    stopping_ = true;
  }
  stopped_.notify_all();
}

}  // namespace server
