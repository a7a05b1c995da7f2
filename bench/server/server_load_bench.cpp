// Load on the game server: 64 concurrent clients replay the game's start-up chain and its saves
// against the real server (SQLite store in a temporary folder) over loopback HTTP, and the same
// clients hit a bare cpp-httplib "hello" server with the same thread count as the baseline.
// Reports requests per second, p50 and p99 latency, and the ratio of the two rates.
#include <benchmark/benchmark.h>
#include <httplib.h>
#include <stdlib.h>
#include <sys/socket.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>
#include <vector>

#include "server/access_keys.h"
#include "server/form.h"
#include "server/game_server.h"
#include "server/sqlite_store.h"
#include "server/values.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kClients = 64;
constexpr int kThreads = 64;  // one per client: the library serves a connection per thread
constexpr int kRounds = 20;   // each client signs in and plays this many save rounds

struct Stats {
  double requestsPerSecond = 0;
  double p50Ms = 0;
  double p99Ms = 0;
  std::size_t failures = 0;
};

Stats summarise(std::vector<double>& latencies, double seconds, std::size_t failures) {
  Stats s;
  std::sort(latencies.begin(), latencies.end());
  s.requestsPerSecond = static_cast<double>(latencies.size()) / seconds;
  if (!latencies.empty()) {
    s.p50Ms = latencies[latencies.size() / 2];
    s.p99Ms = latencies[std::min(latencies.size() - 1, latencies.size() * 99 / 100)];
  }
  s.failures = failures;
  return s;
}

// Runs one function per client on its own thread and collects every request's latency.
template <class ClientLoop>
Stats runClients(ClientLoop loop) {
  std::vector<std::vector<double>> perClient(kClients);
  std::atomic<std::size_t> failures{0};
  auto t0 = Clock::now();
  std::vector<std::thread> threads;
  for (int c = 0; c < kClients; ++c) {
    threads.emplace_back([&, c] { loop(c, perClient[static_cast<std::size_t>(c)], failures); });
  }
  for (auto& t : threads) t.join();
  double seconds = std::chrono::duration<double>(Clock::now() - t0).count();
  std::vector<double> all;
  for (auto& v : perClient) all.insert(all.end(), v.begin(), v.end());
  return summarise(all, seconds, failures.load());
}

struct Timed {
  httplib::Client& client;
  std::vector<double>& latencies;
  std::atomic<std::size_t>& failures;

  std::string post(const std::string& body) {
    auto t0 = Clock::now();
    auto res = client.Post("/GetData.php", body, "application/x-www-form-urlencoded");
    latencies.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    if (!res || res->status != 200) {
      failures.fetch_add(1);
      return {};
    }
    return res->body;
  }
};

std::string form(const std::string& key, int type, const std::string& owner, const std::string& payload) {
  return "reLzTeThvYvTe=" + server::encodeFormValue(key) + "&lkqp897=" + server::encodeFormValue(owner) +
         "&UseDat=" + server::encodeFormValue(payload) + "&type=" + std::to_string(type);
}

std::string fieldOf(const std::string& text, std::size_t i) {
  auto f = server::splitFields(text);
  return i < f.size() ? std::string(f[i]) : std::string();
}

// One client: the start-up chain, then rounds of the saves a session makes.
void gameClient(int port, const std::string& key, int c, std::vector<double>& lat,
                std::atomic<std::size_t>& fail) {
  httplib::Client client("127.0.0.1", port);
  client.set_keep_alive(true);
  client.set_tcp_nodelay(true);
  Timed t{client, lat, fail};
  std::string guest = "gh" + std::to_string(1000 + c);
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
  for (int r = 0; r < kRounds; ++r) {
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

Stats gGame, gHello;

// The same socket settings the game server uses, so the baseline differs only in the work done.
class HelloServer : public httplib::Server {
 public:
  void raiseBacklog(int backlog) { ::listen(svr_sock_, backlog); }
};

void report(benchmark::State& state, const Stats& s) {
  state.counters["req_per_s"] = s.requestsPerSecond;
  state.counters["p50_ms"] = s.p50Ms;
  state.counters["p99_ms"] = s.p99Ms;
  state.counters["failures"] = static_cast<double>(s.failures);
}

void BM_HelloBaseline(benchmark::State& state) {
  for (auto _ : state) {
    HelloServer hello;
    hello.set_tcp_nodelay(true);
    hello.new_task_queue = [] { return new httplib::ThreadPool(kThreads); };
    hello.Post("/GetData.php", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("hello", "text/plain");
    });
    int port = hello.bind_to_any_port("127.0.0.1");
    hello.raiseBacklog(1024);
    std::thread serve([&] { hello.listen_after_bind(); });
    while (!hello.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    std::string key(64, 'k');
    gHello = runClients([&](int c, std::vector<double>& lat, std::atomic<std::size_t>& fail) {
      gameClient(port, key, c, lat, fail);
    });
    hello.stop();
    serve.join();
  }
  report(state, gHello);
}

void BM_GameServerSqlite(benchmark::State& state) {
  for (auto _ : state) {
    char tmpl[] = "/tmp/sniper-bench-XXXXXX";
    std::string dir = mkdtemp(tmpl);
    {
      server::SqliteOptions options;
      options.path = dir + "/bench.sqlite";
      options.readConnections = kThreads;
      auto store = server::openSqliteStore(options);
      std::string reason, key = server::AccessKeys::generate();
      server::RequestLog log([](const std::string&) {});
      server::ServerConfig config;
      config.threads = kThreads;
      server::GameServer game(config, *server::AccessKeys::fromList({key}, &reason), *store, log);
      game.bind(&reason);
      game.start();
      gGame = runClients([&](int c, std::vector<double>& lat, std::atomic<std::size_t>& fail) {
        gameClient(game.port(), key, c, lat, fail);
      });
      game.stop();
    }
    std::filesystem::remove_all(dir);
  }
  report(state, gGame);
}

BENCHMARK(BM_HelloBaseline)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GameServerSqlite)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (gHello.requestsPerSecond > 0 && gGame.requestsPerSecond > 0) {
    std::printf("game server / hello baseline: %.2f (%.0f vs %.0f requests/s, %d clients)\n",
                gGame.requestsPerSecond / gHello.requestsPerSecond, gGame.requestsPerSecond,
                gHello.requestsPerSecond, kClients);
  }
  return 0;
}
