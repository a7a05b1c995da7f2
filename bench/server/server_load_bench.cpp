// Load on the game server: 64 concurrent clients replay the game's start-up chain and its saves
// against the real server (SQLite store in a temporary folder, request log written to a file) over
// loopback HTTP, and the same client code hits a bare "hello" server on the same HTTP layer with the
// same threads and connection settings as the baseline. A cpp-httplib "hello" server (the layer the
// game server had before) runs beside them for comparison. See README.md for what is measured.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <httplib.h>
#include <pthread.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "server/access_keys.h"
#include "server/form.h"
#include "server/game_server.h"
#include "server/http_server.h"
#include "server/sqlite_store.h"
#include "server/values.h"
#include "tests/server/pg_cluster.h"
#include "tests/server/server_process.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kClients = 64;
constexpr int kThreads = 64;  // the game server's workers; cpp-httplib serves a connection per thread
constexpr int kRounds = 20;   // save rounds per game session; then the client starts a new account
constexpr int kKeepAliveRequests = server::ServerConfig{}.keepAliveRequests;
constexpr int kWindows = 3;  // measured windows per server, alternating between the two
constexpr auto kWarmUp = std::chrono::milliseconds(300);
constexpr auto kWindow = std::chrono::milliseconds(1000);

enum class Phase { kWarmUp, kMeasured, kOver };

// What one client saw in the measured window.
struct ClientRecord {
  std::vector<double> latencies;
  std::size_t failures = 0;
};

class Timed {
 public:
  Timed(int port, const std::atomic<Phase>& phase, ClientRecord& record)
      : client_("127.0.0.1", port), phase_(phase), record_(record) {
    client_.set_keep_alive(true);
    client_.set_tcp_nodelay(true);
  }

  bool over() const { return phase_.load(std::memory_order_relaxed) == Phase::kOver; }

  // Only requests that end inside the measured window count.
  std::string post(const std::string& body) {
    auto t0 = Clock::now();
    auto res = client_.Post("/GetData.php", body, "application/x-www-form-urlencoded");
    double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    bool ok = res && res->status == 200;
    if (phase_.load(std::memory_order_relaxed) == Phase::kMeasured) {
      record_.latencies.push_back(ms);
      if (!ok) ++record_.failures;
    }
    return ok ? res->body : std::string();
  }

 private:
  httplib::Client client_;
  const std::atomic<Phase>& phase_;
  ClientRecord& record_;
};

std::string form(const std::string& key, int type, const std::string& owner, const std::string& payload) {
  return "reLzTeThvYvTe=" + server::encodeFormValue(key) + "&lkqp897=" + server::encodeFormValue(owner) +
         "&UseDat=" + server::encodeFormValue(payload) + "&type=" + std::to_string(type);
}

std::string fieldOf(const std::string& text, std::size_t i) {
  auto f = server::splitFields(text);
  return i < f.size() ? std::string(f[i]) : std::string();
}

// One game session: the start-up chain of a new guest, then rounds of the saves a session makes.
void gameSession(Timed& t, const std::string& key, int c, int session) {
  std::string guest = "gh" + std::to_string(1000 + c) + "x" + std::to_string(session);
  t.post(form(key, 44, "0", ""));
  std::string id = t.post(form(key, 1, guest, guest));
  std::string main = fieldOf(t.post(form(key, 2, id, "")), 11);
  std::string sr = fieldOf(t.post(form(key, 4, main, "")), 2);
  std::string sp = fieldOf(t.post(form(key, 6, main, "")), 2);
  t.post(form(key, 11, main, ""));
  t.post(form(key, 8, main, ""));
  t.post(form(key, 39, id, ""));
  t.post(form(key, 23, sr, ""));
  t.post(form(key, 14, sp, ""));
  for (int r = 0; r < kRounds && !t.over(); ++r) {
    std::string n = std::to_string(r);
    t.post(form(key, 3, main, std::to_string(1000 + r) + "$100$" + n + "$0$0$$0$$1$$"));
    t.post(form(key, 5, main, "1$3/8/2021 10:00:00 AM$0"));
    std::string q = t.post(form(
        key, 19, "", "R" + n + "$NULL$NULL$NULL$NULL$" + main + "$0$0$" + sr + "$3/8/2021 10:00:00 AM$0"));
    t.post(form(key, 21, fieldOf(q, 1), ""));
    t.post(form(key, 37, id, std::to_string(r % 50) + "$" + std::to_string(100 + c)));
    t.post(form(key, 8, main, ""));
    t.post(form(key, 2, id, ""));
    t.post(form(key, 36, id, ""));
  }
}

// What the clients saw in the measured windows of one server.
struct Totals {
  std::vector<double> latencies;
  double seconds = 0;
  std::size_t failures = 0;

  double requestsPerSecond() const {
    return seconds > 0 ? static_cast<double>(latencies.size()) / seconds : 0;
  }
  double percentileMs(std::size_t p) {
    if (latencies.empty()) return 0;
    std::sort(latencies.begin(), latencies.end());
    return latencies[std::min(latencies.size() - 1, latencies.size() * p / 100)];
  }
};

// Runs the clients against the server on this port through a warm-up and then a measured window;
// each client plays sessions back to back until the window closes. Every window opens new
// connections, for both servers alike.
void measureWindow(const std::vector<int>& ports, const std::string& key, int window, Totals& totals) {
  std::atomic<Phase> phase{Phase::kWarmUp};
  std::vector<ClientRecord> records(kClients);
  std::vector<std::thread> threads;
  for (int c = 0; c < kClients; ++c) {
    threads.emplace_back([&, c] {
      pthread_setname_np(pthread_self(), "bench-client");  // tells them from the server's in profiles
      // With several game servers (processes on one database) the clients are spread over them.
      Timed t(ports[static_cast<std::size_t>(c) % ports.size()], phase, records[static_cast<std::size_t>(c)]);
      // Guest names differ per window, so every window starts new accounts.
      for (int session = 0; !t.over(); ++session) gameSession(t, key, c, window * 100000 + session);
    });
  }
  std::this_thread::sleep_for(kWarmUp);
  phase = Phase::kMeasured;
  auto t0 = Clock::now();
  std::this_thread::sleep_for(kWindow);
  phase = Phase::kOver;
  totals.seconds += std::chrono::duration<double>(Clock::now() - t0).count();
  for (auto& t : threads) t.join();
  for (auto& r : records) {
    totals.latencies.insert(totals.latencies.end(), r.latencies.begin(), r.latencies.end());
    totals.failures += r.failures;
  }
}

// The baseline: the game server's HTTP layer with the same I/O and worker threads, limits and
// keep-alive, whose handler answers "hello" to the same requests (the layer still reads the whole
// form body and hands it to a worker).
class LayerHello {
 public:
  LayerHello() : http_(limits(), kThreads, server::ServerConfig{}.ioThreads) {
    std::string reason;
    port_ = http_.listen(
        "127.0.0.1", 0,
        [](const server::HttpRequest&) {
          return server::HttpAnswer{200, {{"Content-Type", "text/plain"}}, "hello"};
        },
        &reason);
    http_.start();
  }
  int port() const { return port_; }

 private:
  static server::HttpLimits limits() {
    server::HttpLimits l;
    l.keepAliveRequests = kKeepAliveRequests;
    return l;
  }
  server::HttpServer http_;
  int port_ = 0;
};

// The baseline of the layer before: cpp-httplib with a thread per connection, TCP_NODELAY, the same
// backlog and keep-alive limit, answering "hello" (the library still parses the form body).
class HttplibHello : public httplib::Server {
 public:
  HttplibHello() {
    set_tcp_nodelay(true);
    set_keep_alive_max_count(kKeepAliveRequests);
    new_task_queue = [] { return new httplib::ThreadPool(kThreads); };
    Post("/GetData.php",
         [](const httplib::Request&, httplib::Response& res) { res.set_content("hello", "text/plain"); });
    port_ = bind_to_any_port("127.0.0.1");
    ::listen(svr_sock_, 1024);  // the library's backlog of 5 drops connections under load
    thread_ = std::thread([this] { listen_after_bind(); });
    while (!is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~HttplibHello() {
    stop();
    thread_.join();
  }
  int port() const { return port_; }

 private:
  int port_ = 0;
  std::thread thread_;
};

// The game server(s) under load: the ports the clients spread over, the access key, and what keeps
// them running until the benchmark lets go of it.
struct GameUnderTest {
  std::vector<int> ports;
  std::string key;
  std::shared_ptr<void> running;
};

// The servers run side by side: the game, a "hello" on the same HTTP layer (the baseline), and a
// "hello" on cpp-httplib (the layer before); their measured windows alternate, so that a change in
// the load of a shared machine falls on all alike.
void runVsHello(benchmark::State& state, const char* label, const std::function<GameUnderTest()>& start) {
  Totals game, hello, httplibHello;
  for (auto _ : state) {
    GameUnderTest target = start();
    LayerHello layerHello;
    HttplibHello oldHello;
    for (int w = 0; w < kWindows; ++w) {
      measureWindow({layerHello.port()}, std::string(64, 'k'), w, hello);
      measureWindow(target.ports, target.key, w, game);
      measureWindow({oldHello.port()}, std::string(64, 'k'), w, httplibHello);
    }
  }
  double ratio = game.requestsPerSecond() / std::max(1.0, hello.requestsPerSecond());
  state.counters["game_req_per_s"] = game.requestsPerSecond();
  state.counters["game_p50_ms"] = game.percentileMs(50);
  state.counters["game_p99_ms"] = game.percentileMs(99);
  state.counters["game_failures"] = static_cast<double>(game.failures);
  state.counters["hello_req_per_s"] = hello.requestsPerSecond();
  state.counters["hello_p50_ms"] = hello.percentileMs(50);
  state.counters["hello_p99_ms"] = hello.percentileMs(99);
  state.counters["httplib_hello_req_per_s"] = httplibHello.requestsPerSecond();
  state.counters["ratio"] = ratio;
  std::printf(
      "%s: game server / hello baseline: %.2f (%.0f vs %.0f requests/s, p50 %.2f vs %.2f ms, p99 %.2f vs "
      "%.2f ms, %zu failures, %d clients)\n",
      label, ratio, game.requestsPerSecond(), hello.requestsPerSecond(), game.percentileMs(50),
      hello.percentileMs(50), game.percentileMs(99), hello.percentileMs(99), game.failures, kClients);
  std::printf("%s: cpp-httplib hello: %.0f requests/s, p50 %.2f ms, p99 %.2f ms (game server / it: %.2f)\n",
              label, httplibHello.requestsPerSecond(), httplibHello.percentileMs(50),
              httplibHello.percentileMs(99),
              game.requestsPerSecond() / std::max(1.0, httplibHello.requestsPerSecond()));
}

// The game server in this process as sniper-server runs it on SQLite, with the request log written
// to a file beside the store.
GameUnderTest startSqliteServer(server::SqliteSync sync) {
  struct Running {
    std::string dir;
    int logFd = -1;
    std::unique_ptr<server::Store> store;
    std::unique_ptr<server::RequestLog> log;
    std::unique_ptr<server::GameServer> game;
    ~Running() {
      if (game) game->stop();
      game.reset();
      store.reset();
      if (logFd >= 0) ::close(logFd);
      std::filesystem::remove_all(dir);
    }
  };
  auto r = std::make_shared<Running>();
  char tmpl[] = "/tmp/sniper-bench-XXXXXX";
  r->dir = mkdtemp(tmpl);
  r->logFd = ::open((r->dir + "/requests.log").c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  server::SqliteOptions options;
  options.path = r->dir + "/bench.sqlite";
  options.readConnections = kThreads;
  options.synchronous = sync;
  r->store = server::openSqliteStore(options);
  std::string reason, key = server::AccessKeys::generate();
  r->log = std::make_unique<server::RequestLog>(r->logFd);
  server::ServerConfig config;
  config.threads = kThreads;
  r->game = std::make_unique<server::GameServer>(config, *server::AccessKeys::fromList({key}, &reason),
                                                 *r->store, *r->log);
  r->game->bind(&reason);
  r->game->start();
  return {{r->game->port()}, key, r};
}

void BM_GameServerVsHello(benchmark::State& state) {
  runVsHello(state, "sqlite synchronous=FULL", [] { return startSqliteServer(server::SqliteSync::kFull); });
}

void BM_GameServerVsHelloSqliteNormal(benchmark::State& state) {
  runVsHello(state, "sqlite synchronous=NORMAL",
             [] { return startSqliteServer(server::SqliteSync::kNormal); });
}

// sniper-server processes (the built binary, 64 request threads each, request log off) on one
// database of a throw-away PostgreSQL cluster that syncs every commit; the clients are spread over
// the processes.
void BM_GameServerVsHelloPostgres(benchmark::State& state) {
  auto processes = static_cast<int>(state.range(0));
  std::string label = "postgresql, " + std::to_string(processes) + " server process(es)";
  runVsHello(state, label.c_str(), [&] {
    struct Running {
      std::unique_ptr<server::testing::PgCluster> cluster;
      std::vector<std::unique_ptr<server::testing::ServerProcess>> servers;
    };
    auto r = std::make_shared<Running>();
    std::string reason;
    r->cluster = server::testing::PgCluster::start(&reason, true);
    if (!r->cluster) throw std::runtime_error(reason);
    std::string address = r->cluster->createDatabase(), key = server::AccessKeys::generate();
    GameUnderTest target{{}, key, r};
    for (int i = 0; i < processes; ++i) {
      int port = server::testing::freeLoopbackPort();
      r->servers.push_back(
          std::make_unique<server::testing::ServerProcess>(SNIPER_SERVER_BIN, port, address, key));
      if (!r->servers.back()->waitReady()) throw std::runtime_error("sniper-server did not start");
      target.ports.push_back(port);
    }
    return target;
  });
}

BENCHMARK(BM_GameServerVsHello)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GameServerVsHelloSqliteNormal)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GameServerVsHelloPostgres)
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
