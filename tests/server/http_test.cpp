// The transport side of the endpoint over real HTTP: access key, paths, methods, content types,
// size limits, form encoding, answer headers, the per-request deadline, store failures, the log and
// the metrics page's listener.
#include <gtest/gtest.h>
#include <httplib.h>

#include <thread>

#include "server/form.h"
#include "server/values.h"
#include "tests/server/harness.h"

namespace server::testing {
namespace {

// Runs a server on a fresh store for each test. SetUp runs on the finished object, so its call to
// prefix() reaches the override of a derived fixture.
class HttpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ServerConfig config;
    config.prefix = prefix();
    // Short enough for a store hook that sleeps 500 ms to overrun it.
    config.deadline = std::chrono::milliseconds(300);
    server_ = std::make_unique<TestServer>(fresh_.store(), config);
  }
  virtual std::string prefix() const { return "/"; }
  std::string keyField() const { return "reLzTeThvYvTe=" + server_->key(); }

  FreshStore fresh_;
  std::unique_ptr<TestServer> server_;
};

// A missing, empty, wrong or altered key gives 403 with an empty body, and the place of the key
// among the fields does not matter.
TEST_F(HttpTest, AccessKey) {
  struct C {
    std::string body;
    int status;
  };
  const std::string key = server_->key();
  // In a form a plus sign decodes to a blank, so the fourth case sends the right key with one
  // space after it; a server that trimmed the field would let it in.
  for (const C& c : std::vector<C>{{"type=44&lkqp897=0", 403},
                                   {"reLzTeThvYvTe=&type=44", 403},
                                   {"reLzTeThvYvTe=" + std::string(64, 'a') + "&type=44", 403},
                                   {"reLzTeThvYvTe=" + key + "+&type=44", 403},  // a trailing blank
                                   {"reLzTeThvYvTe=" + key.substr(1) + "&type=44", 403},
                                   {"reLzTeThvYvTe=" + key + "&type=44&lkqp897=0", 200},
                                   {"type=44&lkqp897=0&reLzTeThvYvTe=" + key, 200}}) {
    Reply r = server_->post(c.body);
    EXPECT_EQ(r.status, c.status) << c.body;
    if (c.status != 200) {
      EXPECT_EQ(r.body, "");
    }
  }
  // Neither the key nor any field content reaches the log.
  server_->send(1, "G-secret-owner", "secret display name");
  // Looking for the first 20 characters also finds a shortened key. The run of 20 a's comes from
  // the wrong key sent above, so refused keys must stay out of the log as well.
  for (const std::string& line : server_->logLines()) {
    EXPECT_EQ(line.find(key.substr(0, 20)), std::string::npos) << line;
    EXPECT_EQ(line.find("secret"), std::string::npos) << line;
    EXPECT_EQ(line.find(std::string(20, 'a')), std::string::npos) << line;
  }
}

TEST_F(HttpTest, TransportFaults) {
  // The key is valid in all cases, so a refusal comes from the fault under test and not from the
  // access check.
  const std::string ok = keyField() + "&type=44&lkqp897=0";
  struct C {
    std::string path, contentType, body;
    int status;
  };
  // Doubled slashes are accepted, but the path is case-sensitive. Parameters after the content
  // type are allowed and unknown fields are ignored, while a repeated field is a 400. %C3%28 is
  // refused because C3 opens a two-byte UTF-8 sequence and 28 cannot continue it.
  for (const C& c : std::vector<C>{
           {"/GetData.php", kFormType, ok, 200},
           {"//GetData.php", kFormType, ok, 200},
           {"/Other.php", kFormType, ok, 404},
           {"/getdata.php", kFormType, ok, 404},
           {"/GetData.php", "multipart/form-data; boundary=x", ok, 415},
           {"/GetData.php", "text/plain", ok, 415},
           {"/GetData.php", "application/x-www-form-urlencoded; charset=utf-8", ok, 200},
           {"/GetData.php", kFormType, ok + "&x=" + std::string(20 * 1024, 'a'), 413},
           {"/GetData.php", kFormType, ok + "&UseDat=%ZZ", 400},
           {"/GetData.php", kFormType, ok + "&type=44", 400},
           {"/GetData.php", kFormType, ok + "&UseDat=%C3%28", 400},
           {"/GetData.php", kFormType, ok + "&unknown=1", 200},
       }) {
    Reply r = server_->post(c.body, c.path, c.contentType);
    EXPECT_EQ(r.status, c.status) << c.path << " " << c.contentType << " " << c.body.substr(0, 120);
    if (c.status != 200) {
      EXPECT_EQ(r.body, "");
    }
  }
  // Uses the HTTP client directly because the harness has no PUT and its Reply does not carry the
  // Allow header.
  httplib::Client client("127.0.0.1", server_->port());
  auto get = client.Get("/GetData.php");
  ASSERT_TRUE(get);
  EXPECT_EQ(get->status, 405);
  EXPECT_EQ(get->get_header_value("Allow"), "POST");
  auto put = client.Put("/GetData.php", ok, kFormType);
  ASSERT_TRUE(put);
  EXPECT_EQ(put->status, 405);
}

TEST_F(HttpTest, ChunkedBodyOverTheLimit) {
  httplib::Client client("127.0.0.1", server_->port());
  std::string big = keyField() + "&type=44&x=" + std::string(20 * 1024, 'a');
  std::size_t sent = 0;
  // A content provider without a length makes httplib send the body in chunks. No total is
  // declared up front, so the server has to count what arrives to find it over the limit.
  auto res = client.Post(
      "/GetData.php",
      [&](std::size_t, httplib::DataSink& sink) {
        // httplib calls this again and again until done() is called. Pieces are at most 4096
        // bytes, and returning false would cancel the request.
        if (sent < big.size()) {
          std::size_t n = std::min<std::size_t>(4096, big.size() - sent);
          sink.write(big.data() + sent, n);
          sent += n;
        } else {
          sink.done();
        }
        return true;
      },
      kFormType);
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 413);
}

TEST_F(HttpTest, AnswerHeadersAndFraming) {
  const std::string body = server_->form(1, "G-1", "Name");
  httplib::Client client("127.0.0.1", server_->port());
  // The client offers compression, and the answer must still come back plain.
  httplib::Headers headers{{"Accept-Encoding", "gzip, deflate, br"}};
  auto res = client.Post("/GetData.php", headers, body, kFormType);
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 200);
  EXPECT_EQ(res->get_header_value("Content-Type"), "text/plain; charset=utf-8");
  EXPECT_EQ(res->get_header_value("Cache-Control"), "no-store");
  EXPECT_FALSE(res->has_header("Content-Encoding"));
  EXPECT_EQ(res->body, "1");
  // Owner "1" is the id that the first request was just given.
  auto main = client.Post("/GetData.php", headers, server_->form(2, "1", ""), kFormType);
  ASSERT_TRUE(main);
  // The answer is one unbroken string: a newline added at its end would fail both of these checks.
  EXPECT_EQ(main->body.find_first_of("\r\n "), std::string::npos);
  EXPECT_EQ(main->body.back(), '0');
}

TEST_F(HttpTest, StoreFailureAnswers503AndStoresNothing) {
  std::string id = server_->ask(1, "G-1", "Name");
  std::string main = server_->ask(2, id);
  // Field 11, counted from 0, of this answer is the key that the type 3 requests below are sent
  // with.
  std::string m(splitFields(main)[11]);
  // While this hook is set the store fails, and both the write and the read must turn that into a
  // 503.
  fresh_.store().setHookForTesting([] { throw StoreError(StoreError::Kind::kRetry, "store offline"); });
  EXPECT_EQ(server_->send(3, m, "5$5$5$0$0$$0$$1$$").status, 503);
  EXPECT_EQ(server_->send(0, "0", "").status, 503);
  // An empty hook takes the failure away. The type 2 answer must then equal the one from before,
  // which shows that the refused write left nothing behind.
  fresh_.store().setHookForTesting({});
  EXPECT_EQ(server_->send(0, "0", "").status, 200);
  EXPECT_EQ(server_->ask(2, id), main);
  // A request that outlives its deadline is rolled back and answered 503.
  fresh_.store().setHookForTesting([] { std::this_thread::sleep_for(std::chrono::milliseconds(500)); });
  EXPECT_EQ(server_->send(3, m, "7$7$7$0$0$$0$$1$$").status, 503);
  fresh_.store().setHookForTesting({});
  EXPECT_EQ(server_->ask(2, id), main);
  // The same payload is now accepted, so the 503 above came from the delay and not from the data.
  // Its three sevens then lead the stored answer.
  EXPECT_EQ(server_->send(3, m, "7$7$7$0$0$$0$$1$$").status, 200);
  EXPECT_EQ(server_->ask(2, id).substr(0, 6), "7$7$7$");
}

// The metrics page has a listener of its own; the game's port never serves it, key or not.
class HttpMetrics : public ::testing::Test {
 protected:
  // Starts a server on the fixture's store and log. The caller holds it in a local variable, so it
  // is destroyed before the fixture members it was given.
  std::unique_ptr<GameServer> serve(ServerConfig config) {
    std::string reason;
    auto game =
        std::make_unique<GameServer>(config, *AccessKeys::fromList({key_}, &reason), fresh_.store(), log_);
    EXPECT_TRUE(game->bind(&reason)) << reason;
    game->start();
    return game;
  }
  FreshStore fresh_;
  std::string key_ = AccessKeys::generate();
  RequestLog log_{[](const std::string&) {}};
};

// Setting a metrics host is enough to turn the page on, and its port must differ from the game's.
TEST_F(HttpMetrics, OnTheirOwnListener) {
  ServerConfig config;
  config.metricsHost = "127.0.0.1";
  auto game = serve(config);
  ASSERT_GT(game->metricsPort(), 0);
  ASSERT_NE(game->metricsPort(), game->port());
  httplib::Client client("127.0.0.1", game->port());
  client.Post("/GetData.php", "reLzTeThvYvTe=" + key_ + "&type=44&lkqp897=0", kFormType);
  // Sent without a key, to be counted as a refusal.
  client.Post("/GetData.php", "type=44", kFormType);
  httplib::Client metrics("127.0.0.1", game->metricsPort());
  auto r = metrics.Get("/metrics");
  ASSERT_TRUE(r);
  EXPECT_EQ(r->status, 200);
  EXPECT_NE(r->body.find("sniper_requests_total{type=\"44\",status=\"200\"} 1"), std::string::npos)
      << r->body;
  // The refused request did carry type=44, yet it is counted under "none", so a caller without the
  // key cannot choose the label.
  EXPECT_NE(r->body.find("sniper_requests_total{type=\"none\",status=\"403\"} 1"), std::string::npos);
  // Histogram buckets are cumulative, so the +Inf bucket holds both game requests, 1 + 1 = 2;
  // fetching the page adds nothing to it.
  EXPECT_NE(r->body.find("sniper_request_seconds_bucket{le=\"+Inf\"} 2"), std::string::npos);
  EXPECT_NE(r->body.find("sniper_store_errors_total 0"), std::string::npos);
  EXPECT_NE(r->body.find("sniper_connections_open "), std::string::npos);
  // Nothing else is served there, and the page is not served beside the game's endpoint.
  auto post = metrics.Post("/GetData.php", "reLzTeThvYvTe=" + key_ + "&type=44&lkqp897=0", kFormType);
  ASSERT_TRUE(post);
  EXPECT_EQ(post->status, 404);
  // Even the right key as a bearer token does not bring up the page on the game's port.
  auto onGame = client.Get("/metrics", {{"Authorization", "Bearer " + key_}});
  ASSERT_TRUE(onGame);
  EXPECT_EQ(onGame->status, 404);
}

TEST_F(HttpMetrics, OffUnlessAsked) {
  for (const char* host : {"127.0.0.1", "0.0.0.0"}) {
    ServerConfig config;
    config.host = host;
    auto game = serve(config);
    // No metrics host was set, and a port of 0 says that there is no such listener.
    EXPECT_EQ(game->metricsPort(), 0);
    httplib::Client client("127.0.0.1", game->port());
    for (const std::string& auth : {std::string(), "Bearer " + key_}) {
      httplib::Headers headers;
      if (!auth.empty()) headers.emplace("Authorization", auth);
      auto r = client.Get("/metrics", headers);
      ASSERT_TRUE(r);
      EXPECT_EQ(r->status, 404) << host << " " << (auth.empty() ? "without" : "with") << " the key";
    }
  }
}

// Runs the same setup with the endpoint moved below a prefix.
class PrefixedHttpTest : public HttpTest {
  std::string prefix() const override { return "/game/"; }
};

TEST_F(PrefixedHttpTest, ServesUnderThePrefixOnly) {
  const std::string ok = keyField() + "&type=44&lkqp897=0";
  EXPECT_EQ(server_->post(ok, "/game/GetData.php").status, 200);
  // Doubled slashes are accepted both before and after the prefix, but leaving the prefix out
  // gives a 404.
  EXPECT_EQ(server_->post(ok, "/game//GetData.php").status, 200);
  EXPECT_EQ(server_->post(ok, "//game/GetData.php").status, 200);
  EXPECT_EQ(server_->post(ok, "/GetData.php").status, 404);
}

}  // namespace
}  // namespace server::testing
