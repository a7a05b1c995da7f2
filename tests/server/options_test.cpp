// The command line's listener and connection-cap options: what each accepts, and the one-line
// reason for what it refuses.
#include "server/options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace server::testing {
namespace {

TEST(Options, MetricsListenerAndConnectionCaps) {
  std::string reason;
  // A failed parse shows as an empty result with its cause in the reason string, so each result
  // here is asserted before it is dereferenced.
  auto defaults = parseOptions({}, &reason);
  ASSERT_TRUE(defaults);
  EXPECT_EQ(defaults->server.metricsHost, "") << "metrics are off unless asked for";

  // The brackets mark where the IPv6 address ends and are dropped from the host: [::1]:9180 gives
  // host ::1 and port 9180.
  auto o = parseOptions({"--metrics-listen", "[::1]:9180", "--max-connections", "500",
                         "--max-connections-per-peer", "20", "--listen", "0.0.0.0:8081"},
                        &reason);
  ASSERT_TRUE(o) << reason;
  EXPECT_EQ(o->server.metricsHost, "::1");
  EXPECT_EQ(o->server.metricsPort, 9180);
  EXPECT_EQ(o->server.maxConnections, 500u);
  EXPECT_EQ(o->server.maxConnectionsPerPeer, 20u);
  EXPECT_EQ(o->server.host, "0.0.0.0");
  EXPECT_EQ(o->server.port, 8081);
  // A later option wins, so scripts/server's defaults can be overridden.
  auto later =
      parseOptions({"--metrics-listen", "127.0.0.1:9180", "--metrics-listen", "127.0.0.1:9181"}, &reason);
  ASSERT_TRUE(later);
  EXPECT_EQ(later->server.metricsPort, 9181);

  struct C {
    std::vector<std::string> args;
    std::string reason;
  };
  // Each row has one fault and its exact message: an empty host, no port, a port above 65535, no
  // value at all, a count of 0, digits followed by letters, and a negative count. A malformed
  // address and an absent one get different messages.
  for (const C& c : std::vector<C>{
           {{"--metrics-listen", ":9180"}, "--metrics-listen needs HOST:PORT"},
           {{"--metrics-listen", "localhost"}, "--metrics-listen needs HOST:PORT"},
           {{"--metrics-listen", "localhost:70000"}, "--metrics-listen needs HOST:PORT"},
           {{"--metrics-listen"}, "--metrics-listen needs a value"},
           {{"--max-connections", "0"}, "--max-connections needs a number from 1 to 1000000"},
           {{"--max-connections", "12abc"}, "--max-connections needs a number from 1 to 1000000"},
           {{"--max-connections-per-peer", "-1"},
            "--max-connections-per-peer needs a number from 1 to 1000000"},
       }) {
    // A new string for each row keeps an earlier row's message from passing as this one's.
    std::string why;
    EXPECT_FALSE(parseOptions(c.args, &why)) << c.args[0];
    EXPECT_EQ(why, c.reason);
  }
}

}  // namespace
}  // namespace server::testing
