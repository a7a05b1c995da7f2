// Idle and slow connections over raw sockets: one address holding hundreds of them costs the
// server memory, not the ability to answer another address at once.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "tests/server/harness.h"
#include "tests/server/raw_client.h"

namespace server::testing {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// How long a normal client may wait for an answer here. Loose on purpose, so that a crowded test
// machine does not fail it: a server that gives a worker to every open connection makes it wait
// for its connection time-outs (seconds). scripts/stress holds the tight figure.
constexpr milliseconds kPromptly{1000};

// Opens `count` connections from `from`; each sends `start` (nothing for idle ones).
std::vector<RawConnection> openMany(int port, const char* from, int count, const std::string& start = "") {
  std::vector<RawConnection> out;
  for (int i = 0; i < count; ++i) {
    RawConnection c(port, from);
    if (!start.empty()) c.send(start);
    out.push_back(std::move(c));
  }
  return out;
}

// Normal requests from another address, one after another, each on a new connection and then on
// one kept alive; answers the slowest wait, or a huge figure when one went unanswered.
milliseconds slowestNormalAnswer(TestServer& server, int requests) {
  milliseconds slowest{0};
  RawConnection kept(server.port(), "127.0.0.2");
  for (int i = 0; i < requests; ++i) {
    for (bool fresh : {true, false}) {
      auto t0 = Clock::now();
      RawConnection once(server.port(), "127.0.0.2");
      RawConnection& c = fresh ? once : kept;
      c.send(postRequest(server.form(44, "0", "")));
      RawAnswer a = c.read(milliseconds(10000));
      if (a.status != 200) return milliseconds(1000000);
      slowest = std::max(slowest, std::chrono::duration_cast<milliseconds>(Clock::now() - t0));
    }
  }
  return slowest;
}

TEST(SlowClients, IdleAndSlowConnectionsFromOnePeerLeaveAnotherServed) {
  FreshStore fresh;
  TestServer server(fresh.store());
  auto idle = openMany(server.port(), "127.0.0.1", 500);
  // Slow senders: a head that grows by one byte per connection every 50 ms and never ends.
  const std::string head = postRequest(server.form(44, "0", "")).substr(0, 60);
  auto slow = openMany(server.port(), "127.0.0.1", 70, "P");
  std::atomic<bool> done{false};
  std::thread dribble([&] {
    for (std::size_t i = 1; !done; i = (i + 1) % head.size()) {
      for (auto& c : slow) c.send(head.substr(i, 1));
      std::this_thread::sleep_for(milliseconds(50));
    }
  });
  std::this_thread::sleep_for(milliseconds(200));
  EXPECT_LT(slowestNormalAnswer(server, 20).count(), kPromptly.count());
  done = true;
  dribble.join();
}

TEST(SlowClients, ManyIdleKeptAliveConnectionsLeaveAnotherServed) {
  FreshStore fresh;
  TestServer server(fresh.store());
  // Each connection is served once and then kept alive, idle.
  std::vector<RawConnection> kept;
  for (int i = 0; i < 300; ++i) {
    RawConnection c(server.port(), "127.0.0.1");
    c.send(postRequest(server.form(44, "0", "")));
    if (c.read(milliseconds(10000)).status == 200) kept.push_back(std::move(c));
  }
  EXPECT_GE(kept.size(), 64u);
  EXPECT_LT(slowestNormalAnswer(server, 20).count(), kPromptly.count());
}

}  // namespace
}  // namespace server::testing
