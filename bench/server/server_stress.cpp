// The server under abuse for minutes (scripts/stress; not part of the test suite). It runs the built
// sniper-server and, from 127.0.0.1, holds hundreds of idle connections and hundreds of slow
// senders (a head one byte a second), reopening what the server closes; then heads far over the
// cap and bodies far over the limit from many clients at once. Throughout, a normal client on
// 127.0.0.2 asks the game's first request every 20 ms, on a new connection and on a kept-alive
// one in turn. It prints what it saw and fails when an answer took over 50 ms or the server's
// resident memory passed 100 MB.
//
// usage: stress_server [SECONDS PER PHASE]   (default 30)
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "server/access_keys.h"
#include "tests/server/raw_client.h"
#include "tests/server/watched_server.h"

namespace {

using Clock = std::chrono::steady_clock;
using server::testing::postRequest;
using server::testing::RawConnection;
using std::chrono::milliseconds;

constexpr auto kAnswerLimit = milliseconds(50);
constexpr long long kMemoryLimit = 100ll << 20;
constexpr int kIdle = 500;
constexpr int kSlow = 200;
constexpr int kAbusers = 32;
constexpr std::size_t kAbuseBytes = 64u << 20;

// The normal client's answers.
struct Answers {
  std::vector<double> ms;
  int failed = 0;
  void print(const char* phase) {
    std::sort(ms.begin(), ms.end());
    auto at = [&](double p) {
      return ms.empty() ? 0.0 : ms[std::min(ms.size() - 1, std::size_t(ms.size() * p))];
    };
    std::size_t over = static_cast<std::size_t>(
        ms.end() - std::upper_bound(ms.begin(), ms.end(), static_cast<double>(kAnswerLimit.count())));
    std::printf(
        "%s: normal client %zu answers, p50 %.2f ms, p99 %.2f ms, max %.2f ms, over %lld ms: %zu, "
        "unanswered: %d\n",
        phase, ms.size(), at(0.5), at(0.99), ms.empty() ? 0.0 : ms.back(),
        static_cast<long long>(kAnswerLimit.count()), over, failed);
  }
  bool ok() const {
    return failed == 0 && (ms.empty() || ms.back() <= static_cast<double>(kAnswerLimit.count()));
  }
};

// Asks type 44 every 20 ms until `stop`, alternating a new connection and a kept-alive one.
Answers normalClient(const server::testing::WatchedServer& server, const std::atomic<bool>& stop) {
  Answers answers;
  const std::string request = postRequest(server.form(44, "0", ""));
  std::optional<RawConnection> kept;
  for (bool fresh = true; !stop; fresh = !fresh) {
    auto t0 = Clock::now();
    std::optional<RawConnection> once;
    if (!fresh && !kept) kept.emplace(server.port(), "127.0.0.2");
    RawConnection& c = fresh ? once.emplace(server.port(), "127.0.0.2") : *kept;
    bool ok = c.send(request) && c.read(milliseconds(5000)).status == 200;
    if (ok) {
      answers.ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    } else if (!fresh) {
      kept.reset();  // the server may close a kept connection (its request count): open a new one
    } else {
      ++answers.failed;
    }
    std::this_thread::sleep_for(milliseconds(20));
  }
  return answers;
}

// Connections from 127.0.0.1 held open; every `step` each slow one sends one more byte of a head
// that never ends, and whatever the server closed is opened again.
void holdConnections(int port, int idle, int slow, milliseconds step, const std::atomic<bool>& stop,
                     std::atomic<long long>& reopened) {
  const std::string head = "POST /GetData.php HTTP/1.1\r\nHost: a\r\nX-Slow: ";
  std::vector<RawConnection> idles, slows;
  std::vector<std::size_t> sent(static_cast<std::size_t>(slow), 0);
  for (int i = 0; i < idle; ++i) idles.emplace_back(port, "127.0.0.1");
  for (int i = 0; i < slow; ++i) slows.emplace_back(port, "127.0.0.1");
  while (!stop) {
    for (auto& c : idles) {
      if (c.closedByPeer(milliseconds(0))) {
        c = RawConnection(port, "127.0.0.1");
        ++reopened;
      }
    }
    for (std::size_t i = 0; i < slows.size(); ++i) {
      char next = sent[i] < head.size() ? head[sent[i]] : 'a';
      if (!slows[i].send(std::string(1, next))) {
        slows[i] = RawConnection(port, "127.0.0.1");
        sent[i] = 0;
        ++reopened;
      } else {
        ++sent[i];
      }
    }
    std::this_thread::sleep_for(step);
  }
}

// One abusive request after another until `stop`: a head that never ends, a body over its declared
// limit, chunks that never end. Answers the bytes sent.
long long abuse(int port, int kind, const std::atomic<bool>& stop) {
  const std::string form = "Content-Type: application/x-www-form-urlencoded\r\n";
  const std::string starts[] = {
      "POST /GetData.php HTTP/1.1\r\nHost: a\r\n",
      "POST /GetData.php HTTP/1.1\r\n" + form + "Content-Length: 1000000000\r\n\r\n",
      "POST /GetData.php HTTP/1.1\r\n" + form + "Transfer-Encoding: chunked\r\n\r\n",
  };
  const std::string pieces[] = {
      "X-Pad: " + std::string(4000, 'p') + "\r\n",
      std::string(4096, 'a'),
      "1000\r\n" + std::string(4096, 'a') + "\r\n",
  };
  long long total = 0;
  while (!stop) {
    RawConnection c(port);
    std::size_t sent = 0;
    bool open = c.send(starts[kind]);
    while (open && sent < kAbuseBytes && !stop) {
      open = c.send(pieces[kind]);
      if (open) sent += pieces[kind].size();
    }
    total += static_cast<long long>(sent);
    c.read(milliseconds(1000));
  }
  return total;
}

}  // namespace

int main(int argc, char** argv) {
  const auto phase = std::chrono::seconds(argc > 1 ? std::atoi(argv[1]) : 30);
  server::testing::WatchedServer server(server::testing::freeWatchPort(), server::AccessKeys::generate());
  if (!server.waitReady()) {
    std::fprintf(stderr, "stress: the server did not start\n");
    return 2;
  }
  std::printf("server resident memory at start: %lld MiB\n", server.residentBytes() >> 20);
  bool ok = true;

  // Memory is sampled all along: the peak is what counts.
  std::atomic<bool> over{false};
  std::atomic<long long> peak{0};
  std::thread sampler([&] {
    while (!over) {
      peak = std::max(peak.load(), server.residentBytes());
      std::this_thread::sleep_for(milliseconds(50));
    }
  });

  {
    std::atomic<bool> stop{false};
    std::atomic<long long> reopened{0};
    std::thread holder(
        [&] { holdConnections(server.port(), kIdle, kSlow, milliseconds(1000), stop, reopened); });
    std::this_thread::sleep_for(milliseconds(500));
    std::thread timer([&] {
      std::this_thread::sleep_for(phase);
      stop = true;
    });
    Answers answers = normalClient(server, stop);
    timer.join();
    holder.join();
    std::printf(
        "idle and slow: %d idle and %d slow connections from 127.0.0.1 for %lld s, %lld reopened after "
        "the server closed them\n",
        kIdle, kSlow, static_cast<long long>(phase.count()), reopened.load());
    answers.print("idle and slow");
    ok = answers.ok() && ok;
  }
  {
    std::atomic<bool> stop{false};
    std::atomic<long long> sent{0};
    std::vector<std::thread> abusers;
    for (int i = 0; i < kAbusers; ++i)
      abusers.emplace_back([&, i] { sent += abuse(server.port(), i % 3, stop); });
    std::thread timer([&] {
      std::this_thread::sleep_for(phase);
      stop = true;
    });
    Answers answers = normalClient(server, stop);
    timer.join();
    for (auto& t : abusers) t.join();
    std::printf("head and body abuse: %d clients for %lld s, %lld MiB sent\n", kAbusers,
                static_cast<long long>(phase.count()), sent.load() >> 20);
    answers.print("head and body abuse");
    ok = answers.ok() && ok;
  }
  over = true;
  sampler.join();
  long long hwm = std::max(peak.load(), server.peakResidentBytes());
  std::printf("server resident memory: peak %lld MiB (limit %lld MiB)\n", hwm >> 20, kMemoryLimit >> 20);
  ok = hwm < kMemoryLimit && ok;
  std::printf("%s\n", ok ? "stress: ok" : "stress: FAILED");
  return ok ? 0 : 1;
}
