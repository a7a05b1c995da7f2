// The built server binary: heads far over the cap and bodies far over the limit, many at once and
// without the key, leave the process's memory where it was; the metrics page is served on the
// listener asked for and nowhere else; SIGTERM ends it cleanly.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <string>
#include <thread>
#include <vector>

#include "server/access_keys.h"
#include "tests/server/raw_client.h"
#include "tests/server/watched_server.h"

namespace server::testing {
namespace {

using std::chrono::milliseconds;

constexpr int kClients = 16;
constexpr std::size_t kAbuseBytes = 16u << 20;  // what each abusive client tries to send

// Sends the start, then `piece` again and again up to kAbuseBytes or until the server stops
// reading; answers the status the server gave (0 when it closed without one).
int abuse(int port, const std::string& start, const std::string& piece) {
  RawConnection c(port);
  bool open = c.send(start);
  for (std::size_t sent = start.size(); open && sent < kAbuseBytes; sent += piece.size())
    open = c.send(piece);
  return c.read(milliseconds(5000)).status;
}

TEST(ServerBinary, HeadAndBodyAbuseKeepsTheProcessSmall) {
  WatchedServer server(freeWatchPort(), AccessKeys::generate());
  ASSERT_TRUE(server.waitReady());
  long long before = server.residentBytes();
  ASSERT_GT(before, 0);

  const std::string line = "X-Pad: " + std::string(4000, 'p') + "\r\n";
  const std::string form = "Content-Type: application/x-www-form-urlencoded\r\n";
  struct Abuse {
    const char* name;
    std::string start, piece;
    int status;
  };
  const std::vector<Abuse> abuses{
      {"a head that never ends", "POST /GetData.php HTTP/1.1\r\nHost: a\r\n", line, 431},
      {"a body over its declared limit",
       "POST /GetData.php HTTP/1.1\r\n" + form + "Content-Length: 1000000000\r\n\r\n", std::string(4096, 'a'),
       413},
      {"chunks that never end",
       "POST /GetData.php HTTP/1.1\r\n" + form + "Transfer-Encoding: chunked\r\n\r\n",
       "1000\r\n" + std::string(4096, 'a') + "\r\n", 413},
  };
  for (const Abuse& a : abuses) {
    std::vector<int> statuses(kClients);
    std::vector<std::thread> clients;
    for (int i = 0; i < kClients; ++i) {
      clients.emplace_back(
          [&, i] { statuses[static_cast<std::size_t>(i)] = abuse(server.port(), a.start, a.piece); });
    }
    for (auto& t : clients) t.join();
    for (int s : statuses) EXPECT_TRUE(s == a.status || s == 0) << a.name << ": " << s;
  }
  long long grown = server.peakResidentBytes() - before;
  EXPECT_LT(grown, 32ll << 20) << "the server grew by " << (grown >> 20) << " MiB";

  // And it still serves.
  RawConnection c(server.port());
  c.send(postRequest(server.form(44, "0", "")));
  EXPECT_EQ(c.read(milliseconds(5000)).status, 200);
}

RawAnswer get(int port, const std::string& path) {
  RawConnection c(port);
  c.send("GET " + path + " HTTP/1.1\r\nHost: a\r\n\r\n");
  return c.read(milliseconds(5000));
}

TEST(ServerBinary, MetricsOnlyOnTheirListener) {
  auto ports = freeWatchPorts(3);
  int metricsPort = ports[0];
  WatchedServer server(ports[1], AccessKeys::generate(),
                       {"--metrics-listen", "127.0.0.1:" + std::to_string(metricsPort)});
  ASSERT_TRUE(server.waitReady());
  RawAnswer page = get(metricsPort, "/metrics");
  EXPECT_EQ(page.status, 200);
  EXPECT_NE(page.body.find("sniper_requests_total{type=\"0\",status=\"200\"}"), std::string::npos)
      << page.body;
  EXPECT_EQ(get(server.port(), "/metrics").status, 404);
  EXPECT_EQ(get(metricsPort, "/GetData.php").status, 404);
  int status = server.terminate();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;

  // Without the option nothing listens there.
  WatchedServer plain(ports[2], AccessKeys::generate());
  ASSERT_TRUE(plain.waitReady());
  EXPECT_EQ(get(plain.port(), "/metrics").status, 404);
  EXPECT_FALSE(RawConnection(metricsPort).connected());
}

}  // namespace
}  // namespace server::testing
