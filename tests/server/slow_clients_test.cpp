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

// A server with short limits, to watch them act.
class Limits : public ::testing::Test {
 protected:
  void start(ServerConfig config) { server_ = std::make_unique<TestServer>(fresh_.store(), config); }
  RawAnswer ask(RawConnection& c) {
    c.send(postRequest(server_->form(44, "0", "")));
    return c.read(milliseconds(5000));
  }
  // Whether a log line holds `part`, waiting a little: the peer may see its connection end before
  // the line is written.
  bool logged(const std::string& part) const {
    for (auto t0 = Clock::now(); Clock::now() - t0 < milliseconds(2000);
         std::this_thread::sleep_for(milliseconds(10))) {
      for (const auto& line : server_->logLines()) {
        if (line.find(part) != std::string::npos) return true;
      }
    }
    return false;
  }
  FreshStore fresh_;
  std::unique_ptr<TestServer> server_;
};

// Sends `bytes` one at a time every 20 ms until the server closes the connection or 5 s pass;
// answers whether it closed and how long that took.
std::pair<bool, milliseconds> dribbleUntilClosed(RawConnection& c, const std::string& bytes) {
  auto t0 = Clock::now();
  for (std::size_t i = 0; Clock::now() - t0 < milliseconds(5000); i = (i + 1) % bytes.size()) {
    if (!c.send(bytes.substr(i, 1)) || c.closedByPeer(milliseconds(20))) {
      return {true, std::chrono::duration_cast<milliseconds>(Clock::now() - t0)};
    }
  }
  return {false, milliseconds(5000)};
}

TEST_F(Limits, SlowHeadsAndSlowBodiesEndAtTheirDeadlines) {
  ServerConfig config;
  config.headTimeout = milliseconds(300);
  config.requestTimeout = milliseconds(600);
  start(config);
  // A head that keeps coming, byte by byte, never ends on its own.
  RawConnection head(server_->port());
  auto [headClosed, headTook] = dribbleUntilClosed(head, "POST /GetData.php HTTP/1.1\r\nX-Slow: aaaaaaaa");
  EXPECT_TRUE(headClosed);
  EXPECT_GE(headTook.count(), 250);
  EXPECT_TRUE(logged("status=408 ms=")) << "the closed request has its log line";
  EXPECT_TRUE(logged("request head too slow"));
  // A quick head with a body that keeps coming: the whole request's deadline ends it.
  RawConnection body(server_->port());
  body.send(
      "POST /GetData.php HTTP/1.1\r\nContent-Type: application/x-www-form-urlencoded\r\n"
      "Content-Length: 16000\r\n\r\n");
  auto [bodyClosed, bodyTook] = dribbleUntilClosed(body, "type=44&");
  EXPECT_TRUE(bodyClosed);
  EXPECT_GE(bodyTook.count(), 500);
  EXPECT_TRUE(logged("request too slow"));
  // The server is as it was.
  RawConnection c(server_->port());
  EXPECT_EQ(ask(c).status, 200);
}

TEST_F(Limits, AFullPeerPushesOutItsOwnIdleConnectionsAndNoOneElses) {
  ServerConfig config;
  config.maxConnectionsPerPeer = 8;
  config.maxConnections = 12;
  start(config);
  auto others = openMany(server_->port(), "127.0.0.3", 4);  // idle, from a third peer
  auto idle = openMany(server_->port(), "127.0.0.1", 8);
  // Each new connection from the full peer closes that peer's oldest idle one.
  auto more = openMany(server_->port(), "127.0.0.1", 3);
  for (std::size_t i = 0; i < idle.size(); ++i) {
    EXPECT_EQ(idle[i].closedByPeer(milliseconds(i < 3 ? 2000 : 100)), i < 3) << "idle connection " << i;
  }
  for (auto& c : others) EXPECT_FALSE(c.closedByPeer(milliseconds(0)));
  for (auto& c : more) EXPECT_EQ(ask(c).status, 200);
  // When every connection of the peer is busy with a request, its next one is refused ...
  // (Each is given a moment to be read, so that it counts as busy before the next one arrives.)
  std::vector<RawConnection> busy;
  for (int i = 0; i < 8; ++i) {
    busy.emplace_back(server_->port(), "127.0.0.1");
    busy.back().send("POST /GetData.php HTTP/1.1\r\n");
    std::this_thread::sleep_for(milliseconds(50));
  }
  RawConnection refused(server_->port(), "127.0.0.1");
  EXPECT_TRUE(refused.closedByPeer(milliseconds(2000)));
  // ... while another peer is served: at the total cap, the oldest idle connection makes room.
  RawConnection normal(server_->port(), "127.0.0.2");
  EXPECT_EQ(ask(normal).status, 200);
  EXPECT_TRUE(others[0].closedByPeer(milliseconds(2000)));
  for (auto& c : busy) EXPECT_FALSE(c.closedByPeer(milliseconds(0)));
  EXPECT_NE(server_->metrics().render().find("sniper_connections_refused_total 1"), std::string::npos);
}

TEST_F(Limits, KeepAliveIsBounded) {
  ServerConfig config;
  config.keepAliveRequests = 3;
  config.idleTimeout = milliseconds(300);
  start(config);
  RawConnection c(server_->port());
  for (int i = 1; i <= 3; ++i) {
    RawAnswer a = ask(c);
    EXPECT_EQ(a.status, 200);
    EXPECT_EQ(a.closes(), i == 3) << "answer " << i;
  }
  EXPECT_TRUE(c.closedByPeer(milliseconds(2000)));
  // A kept-alive connection left waiting is closed after the idle time.
  RawConnection waiting(server_->port());
  EXPECT_EQ(ask(waiting).status, 200);
  auto t0 = Clock::now();
  EXPECT_TRUE(waiting.closedByPeer(milliseconds(3000)));
  EXPECT_GE(Clock::now() - t0, milliseconds(250));
}

}  // namespace
}  // namespace server::testing
