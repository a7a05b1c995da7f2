#include "server/game_server.h"

#include <httplib.h>

#include <sys/socket.h>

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

}  // namespace

// The library listens with a backlog of 5, which drops connections when many game clients start at
// once; listening again on the bound socket raises it.
class ListeningServer : public httplib::Server {
 public:
  void raiseBacklog(int backlog) { ::listen(svr_sock_, backlog); }
};

struct GameServer::Impl {
  ListeningServer http;
};

GameServer::GameServer(ServerConfig config, AccessKeys keys, Store& store, RequestLog& log)
    : impl_(std::make_unique<Impl>()),
      config_(std::move(config)),
      keys_(std::move(keys)),
      store_(store),
      log_(log) {
  httplib::Server& http = impl_->http;
  const std::string endpoint = endpointPath(config_.prefix);
  const bool loopback = isLoopbackHost(config_.host);
  int threads = std::max(1, config_.threads);
  http.new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<std::size_t>(threads)); };
  http.set_payload_max_length(config_.maxBodyBytes);
  http.set_read_timeout(5, 0);
  http.set_write_timeout(5, 0);
  http.set_keep_alive_max_count(static_cast<std::size_t>(std::max(1, config_.keepAliveRequests)));
  // Answers are small; without this they wait for the peer's delayed acknowledgement.
  http.set_tcp_nodelay(true);

  // The game parses answers byte for byte, so they are never compressed: the library would do so
  // for text answers whenever the peer offers it.
  http.set_pre_routing_handler([](const httplib::Request& req, httplib::Response&) {
    const_cast<httplib::Request&>(req).headers.erase("Accept-Encoding");
    return httplib::Server::HandlerResponse::Unhandled;
  });

  auto finish = [this](const httplib::Request& req, httplib::Response& res, int type, int status,
                       SteadyClock::time_point t0, std::string_view note) {
    res.status = status;
    double ms = msSince(t0);
    metrics_.recordRequest(type, status, ms / 1000.0);
    log_.request(req.remote_addr, type, status, ms, note);
  };

  http.Post(".*", [this, endpoint, finish](const httplib::Request& req, httplib::Response& res,
                                           const httplib::ContentReader& reader) {
    auto t0 = SteadyClock::now();
    if (collapseSlashes(req.path) != endpoint) return finish(req, res, -1, 404, t0, "wrong path");
    if (!isFormContentType(req.get_header_value("Content-Type"))) {
      return finish(req, res, -1, 415, t0, "not a form");
    }
    std::string body;
    bool tooBig = false;
    bool read = reader([&](const char* data, std::size_t length) {
      if (body.size() + length > config_.maxBodyBytes) {
        tooBig = true;
        return false;
      }
      body.append(data, length);
      return true;
    });
    if (!read || tooBig) {
      res.set_header("Connection", "close");
      bool limit = tooBig || res.status == 413;
      return finish(req, res, -1, limit ? 413 : 400, t0, limit ? "body too large" : "body unreadable");
    }
    auto form = decodeForm(body);
    if (!form) return finish(req, res, -1, 400, t0, "broken form encoding");
    const std::string* key = form->find(kKeyField);
    if (!key || !keys_.accepts(*key)) return finish(req, res, -1, 403, t0, "access key missing or wrong");

    Request request;
    const std::string* type = form->find(kTypeField);
    request.type = type ? parseType(*type) : -1;
    if (const std::string* owner = form->find(kOwnerField)) request.owner = *owner;
    if (const std::string* payload = form->find(kPayloadField)) request.payload = *payload;
    request.now = static_cast<std::int64_t>(std::time(nullptr));
    request.deadline = t0 + config_.deadline;
    request.rules = &config_.rules;
    try {
      Answer answer = dispatch(request, store_);
      res.set_content(answer.text, "text/plain; charset=utf-8");
      res.set_header("Cache-Control", "no-store");
      finish(req, res, request.type, 200, t0, answer.note);
    } catch (const StoreError& e) {
      metrics_.recordStoreError();
      bool retry = e.kind() == StoreError::Kind::kRetry;
      finish(req, res, request.type, retry ? 503 : 500, t0, std::string("store: ") + e.what());
    } catch (const std::exception& e) {
      finish(req, res, request.type, 500, t0, std::string("defect: ") + e.what());
    }
  });

  http.Get(".*", [this, endpoint, loopback, finish](const httplib::Request& req, httplib::Response& res) {
    auto t0 = SteadyClock::now();
    if (collapseSlashes(req.path) == endpoint) {
      res.set_header("Allow", "POST");
      return finish(req, res, -1, 405, t0, "method not allowed");
    }
    if (req.path != "/metrics") return finish(req, res, -1, 404, t0, "wrong path");
    if (!loopback) {
      // Off loopback the page needs the access key as a bearer token.
      std::string auth = req.get_header_value("Authorization");
      constexpr std::string_view kBearer = "Bearer ";
      bool ok = auth.size() > kBearer.size() && std::string_view(auth).substr(0, kBearer.size()) == kBearer &&
                keys_.accepts(std::string_view(auth).substr(kBearer.size()));
      if (!ok) return finish(req, res, -1, 403, t0, "metrics need the access key");
    }
    res.set_content(metrics_.render(), "text/plain; version=0.0.4; charset=utf-8");
    finish(req, res, -1, 200, t0, "metrics");
  });

  auto otherMethod = [endpoint, finish](const httplib::Request& req, httplib::Response& res) {
    auto t0 = SteadyClock::now();
    if (collapseSlashes(req.path) != endpoint) return finish(req, res, -1, 404, t0, "wrong path");
    res.set_header("Allow", "POST");
    finish(req, res, -1, 405, t0, "method not allowed");
  };
  http.Put(".*", otherMethod);
  http.Delete(".*", otherMethod);
  http.Patch(".*", otherMethod);
  http.Options(".*", otherMethod);
}

GameServer::~GameServer() { stop(); }

bool GameServer::bind(std::string* reason) {
  httplib::Server& http = impl_->http;
  if (config_.port == 0) {
    port_ = http.bind_to_any_port(config_.host);
  } else {
    port_ = http.bind_to_port(config_.host, config_.port) ? config_.port : -1;
  }
  if (port_ <= 0) {
    *reason = "cannot listen on " + config_.host + ":" + std::to_string(config_.port);
    return false;
  }
  impl_->http.raiseBacklog(1024);
  return true;
}

void GameServer::run() { impl_->http.listen_after_bind(); }

void GameServer::start() {
  thread_ = std::thread([this] { run(); });
  while (!impl_->http.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void GameServer::stop() {
  impl_->http.stop();
  if (thread_.joinable()) thread_.join();
}

}  // namespace server
