// The libcurl client against a real HTTP server on 127.0.0.1.
#include "platform/net/curl_http_client.h"

#include <arpa/inet.h>
#include <curl/curl.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

#include "platform/net/http_await.h"
#include "platform/net/http_system.h"
#include "platform/scene/component.h"
#include "platform/scene/world.h"

namespace plat::net {
namespace {

using namespace std::chrono_literals;

// An HTTP server on its own thread, with a route for each situation the tests need. Handlers run
// on server threads while the test reads from its own, so mutex_ guards the recorded request and
// the two flags. The condition variables hold answers back until their flag is set or three
// seconds have passed.
class LocalServer {
 public:
  LocalServer() {
    server_.Post("/echo", [this](const httplib::Request& req, httplib::Response& res) {
      {
        // The raw body is kept beside the decoded fields, so a test can check both the bytes sent
        // and what a server makes of them.
        std::lock_guard lock(mutex_);
        lastBody_ = req.body;
        lastContentType_ = req.get_header_value("Content-Type");
        lastParams_.clear();
        for (const auto& [k, v] : req.params) lastParams_.emplace_back(k, v);
      }
      res.set_content(" answer$1;\n", "text/plain");
    });
    server_.Post("/status", [](const httplib::Request& req, httplib::Response& res) {
      res.status = std::stoi(req.get_param_value("code"));
      res.set_content("body of an error", "text/plain");
    });
    server_.Post("/slow", [this](const httplib::Request&, httplib::Response& res) {
      std::unique_lock lock(mutex_);
      // release_ is set only by the destructor, so during a test this answer takes the full three
      // seconds.
      released_.wait_for(lock, 3s, [this] { return release_; });
      res.set_content("late", "text/plain");
    });
    // Answers only after /fast has been answered, so the two finish in the reverse of their order.
    server_.Post("/after-fast", [this](const httplib::Request&, httplib::Response& res) {
      std::unique_lock lock(mutex_);
      fastDone_.wait_for(lock, 3s, [this] { return fastAnswered_; });
      // Unlocked before the pause, so that other handlers and the accessors are not blocked
      // meanwhile.
      lock.unlock();
      std::this_thread::sleep_for(100ms);  // lets the first answer reach the client
      res.set_content("second", "text/plain");
    });
    server_.Post("/fast", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("first", "text/plain");
    });
    // httplib calls this once the handler has filled the response but before it is written, so the
    // flag rises slightly before the answer to /fast goes out. That gap is why /after-fast pauses
    // once more.
    server_.set_post_routing_handler([this](const httplib::Request& req, httplib::Response&) {
      if (req.path == "/fast") {
        std::lock_guard lock(mutex_);
        fastAnswered_ = true;
        fastDone_.notify_all();
      }
    });
    // Bound before the thread starts, so port_ is valid by the first url() call. The system picks
    // a free port, which lets several runs share one machine.
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
  }
  // The order matters: the flags first free any handler still waiting, then stop() ends the
  // listening loop, and join() makes sure the thread is gone before the members it uses are
  // destroyed. Without the flags, a waiting /slow could hold up the shutdown for up to three
  // seconds.
  ~LocalServer() {
    {
      std::lock_guard lock(mutex_);
      release_ = true;
      fastAnswered_ = true;
    }
    released_.notify_all();
    fastDone_.notify_all();
    server_.stop();
    thread_.join();
  }
  std::string url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }
  // Returns a copy made under the lock, since a handler may replace the string from another
  // thread.
  std::string lastBody() {
    std::lock_guard lock(mutex_);
    return lastBody_;
  }
  std::string lastContentType() {
    std::lock_guard lock(mutex_);
    return lastContentType_;
  }
  std::vector<std::pair<std::string, std::string>> lastParams() {
    std::lock_guard lock(mutex_);
    return lastParams_;
  }

 private:
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
  std::mutex mutex_;
  // released_ belongs to release_ and fastDone_ to fastAnswered_. Both flags change under mutex_,
  // from false to true and never back, so a test that needs a fresh start makes a new server.
  std::condition_variable released_, fastDone_;
  bool release_ = false, fastAnswered_ = false;
  std::string lastBody_, lastContentType_;
  std::vector<std::pair<std::string, std::string>> lastParams_;
};

// Polls until every exchange has completed (a generous bound keeps a broken client from hanging).
void pollUntilIdle(HttpClient& client) {
  // 20000 rounds of at least 1 ms make 20 seconds or more, well beyond the three seconds the
  // server may hold an answer.
  for (int i = 0; i < 20000 && client.inFlight() > 0; ++i) {
    client.poll();
    std::this_thread::sleep_for(1ms);
  }
}

// Turns the callback interface into a plain call. The callback refers to locals of this function,
// so it has to run inside pollUntilIdle, before they go out of scope. If no completion comes, the
// expectation on done fails and a default result is returned.
FormResult postAndWait(HttpClient& client, FormRequest request) {
  FormResult out;
  bool done = false;
  client.post(std::move(request), [&](FormResult r) {
    out = std::move(r);
    done = true;
  });
  pollUntilIdle(client);
  EXPECT_TRUE(done);
  return out;
}

TEST(CurlHttpClient, SendsFieldsInOrderWithEveryValuePercentEncoded) {
  LocalServer server;
  CurlHttpClient client;
  // The third value contains a whole &type=3, which unencoded would reach the server as a further
  // type field ahead of the real one; a raw + would be read as a space.
  FormRequest req{
      server.url("/echo"),
      {{"reLzTeThvYvTe", "k$y;1"}, {"lkqp897", "a b/c:d"}, {"UseDat", "x&type=3+%"}, {"type", "1"}}};
  FormResult r = postAndWait(client, req);
  ASSERT_TRUE(r.ok()) << r.error;
  EXPECT_EQ(r.status, 200);
  EXPECT_EQ(r.body, " answer$1;\n");  // the body exactly, untrimmed
  EXPECT_EQ(server.lastBody(),
            "reLzTeThvYvTe=k%24y%3B1&lkqp897=a%20b%2Fc%3Ad&UseDat=x%26type%3D3%2B%25&type=1");
  EXPECT_EQ(server.lastContentType(), "application/x-www-form-urlencoded");
  // The server decodes the same four values.
  auto params = server.lastParams();
  ASSERT_EQ(params.size(), 4u);
  // Looked up by name, because the order has already been checked on the raw body.
  std::map<std::string, std::string> byName(params.begin(), params.end());
  EXPECT_EQ(byName["reLzTeThvYvTe"], "k$y;1");
  EXPECT_EQ(byName["lkqp897"], "a b/c:d");
  EXPECT_EQ(byName["UseDat"], "x&type=3+%");
  EXPECT_EQ(byName["type"], "1");
}

TEST(CurlHttpClient, EncodesNamesAndValuesAndKeepsUnreservedBytes) {
  struct Case {
    std::vector<FormField> fields;
    std::string body;
  };
  // Letters, digits and the four marks in the first case pass through unchanged. Other bytes
  // become a percent sign and two upper-case hex digits, one byte at a time, so c3 a9 gives
  // %C3%A9. An empty value keeps its equals sign, and no fields at all give an empty body.
  const Case cases[] = {
      {{{"a", "AZaz09-._~"}}, "a=AZaz09-._~"},
      {{{"n m", "$;/: "}}, "n%20m=%24%3B%2F%3A%20"},
      {{{"e", ""}, {"f", "\xc3\xa9\n"}}, "e=&f=%C3%A9%0A"},
      {{}, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(CurlHttpClient::encodeForm(c.fields), c.body);
}

TEST(CurlHttpClient, ErrorStatusesFail) {
  LocalServer server;
  CurlHttpClient client;
  // 302 is in the list because a redirect status counts as a failure here, just like the 4xx and
  // 5xx codes.
  for (int code : {500, 503, 404, 403, 302}) {
    FormResult r = postAndWait(client, {server.url("/status"), {{"code", std::to_string(code)}}});
    EXPECT_EQ(r.outcome, Outcome::HttpError) << code;
    EXPECT_EQ(r.status, code);
    // The server does send a body with these statuses; the result must not pass it on.
    EXPECT_TRUE(r.body.empty());
  }
}

TEST(CurlHttpClient, RefusedConnectionIsANetworkFailure) {
  // A port that was free a moment ago and has no listener now.
  int sock = ::socket(AF_INET, SOCK_STREAM, 0);
  // The port stays 0 from the zeroed struct, so bind picks a free one and getsockname reads back
  // which it was.
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  socklen_t len = sizeof addr;
  ::getsockname(sock, reinterpret_cast<sockaddr*>(&addr), &len);
  int port = ntohs(addr.sin_port);
  ::close(sock);
  CurlHttpClient client;
  FormResult r = postAndWait(client, {"http://127.0.0.1:" + std::to_string(port) + "/x", {{"a", "1"}}});
  EXPECT_EQ(r.outcome, Outcome::NetworkError);
  EXPECT_FALSE(r.error.empty());
}

TEST(CurlHttpClient, AnswerSlowerThanTheTimeOutFails) {
  LocalServer server;
  CurlHttpClient client;
  // 300 ms is far less than the three seconds for which /slow holds its answer, so the time-out
  // comes first.
  FormRequest req{server.url("/slow"), {{"a", "1"}}, 300ms};
  FormResult r = postAndWait(client, req);
  EXPECT_EQ(r.outcome, Outcome::TimedOut);
}

TEST(CurlHttpClient, AnswersAreDeliveredInTheOrderTheyFinish) {
  LocalServer server;
  CurlHttpClient client;
  std::vector<std::string> order;
  auto record = [&](FormResult r) { order.push_back(r.ok() ? r.body : "failed"); };
  // Posted first but answered last, so the test passes only if both exchanges run at the same
  // time.
  client.post({server.url("/after-fast"), {}}, record);
  client.post({server.url("/fast"), {}}, record);
  // An exchange counts as in flight from post() on, before any poll.
  EXPECT_EQ(client.inFlight(), 2u);
  pollUntilIdle(client);
  EXPECT_EQ(order, (std::vector<std::string>{"first", "second"}));
}

TEST(CurlHttpClient, CompletionsRunOnlyInsidePoll) {
  LocalServer server;
  CurlHttpClient client;
  bool done = false;
  client.post({server.url("/echo"), {}}, [&](FormResult) { done = true; });
  // Gives the local answer time to arrive, so that a completion run outside poll() would show up
  // in the next check.
  std::this_thread::sleep_for(50ms);
  EXPECT_FALSE(done);
  pollUntilIdle(client);
  EXPECT_TRUE(done);
}

// Waiting for answers: back as soon as both are in (the late one after /fast), delivered by the
// next poll alone; an exchange that outlasts the limit is still in flight afterwards.
TEST(CurlHttpClient, AwaitingAnswersReturnsOnceTheyAreInAndAtTheLimit) {
  LocalServer server;
  CurlHttpClient client;
  std::vector<std::string> order;
  auto record = [&](FormResult r) { order.push_back(r.ok() ? r.body : "failed"); };
  client.post({server.url("/after-fast"), {}}, record);
  client.post({server.url("/fast"), {}}, record);
  auto start = std::chrono::steady_clock::now();
  client.awaitAnswers(10s);
  EXPECT_LT(std::chrono::steady_clock::now() - start, 5s) << "it does not wait out the limit";
  EXPECT_TRUE(order.empty()) << "completions wait for poll";
  client.poll();
  EXPECT_EQ(order, (std::vector<std::string>{"first", "second"}));

  client.post({server.url("/slow"), {}}, record);
  client.awaitAnswers(100ms);
  client.poll();
  // The test ends with this exchange open. Locals are destroyed in reverse order, so the client
  // goes before the server, whose destructor then frees the waiting handler.
  EXPECT_EQ(client.inFlight(), 1u);
}

TEST(CurlHttpClient, HttpsIsAvailableAndATlsFailureIsANetworkFailure) {
  // The library's own abilities are checked first, because a libcurl without TLS would also make
  // the request below fail and so hide the lack of support.
  const curl_version_info_data* info = curl_version_info(CURLVERSION_NOW);
  EXPECT_TRUE(info->features & CURL_VERSION_SSL);
  bool https = false;
  // protocols is an array of C strings that ends with a null pointer.
  for (const char* const* p = info->protocols; *p; ++p) https = https || std::string(*p) == "https";
  EXPECT_TRUE(https);
  LocalServer server;  // speaks plain HTTP, so the TLS handshake cannot succeed
  CurlHttpClient client;
  std::string url = server.url("/echo");
  // Replaces the four letters of the scheme and keeps host, port and path, so the request reaches
  // the same plain server.
  url.replace(0, 4, "https");
  FormResult r = postAndWait(client, {url, {{"a", "1"}}, 2000ms});
  EXPECT_EQ(r.outcome, Outcome::NetworkError);
}

TEST(CurlHttpClient, OtherSchemesAreRefused) {
  CurlHttpClient client;
  // libcurl can itself read file URLs, so the client has to rule the scheme out; otherwise a local
  // file could come back as an answer.
  FormResult r = postAndWait(client, {"file:///etc/hostname", {}});
  EXPECT_EQ(r.outcome, Outcome::NetworkError);
}

// A component that posts from a routine and keeps what it got.
class Asker : public ComponentT<Asker> {
 public:
  static constexpr std::string_view kTypeName = "Asker";
  std::string url;
  std::optional<FormResult> got;
  std::int64_t frameOfAnswer = -1;
  // The test sets url after addComponent, so the routine must not begin before start(), as ask()
  // reads url straight away.
  void start() override { startRoutine(ask()); }
  Routine ask() {
    FormRequest request{url, {{"q", "1"}}};
    // The routine is suspended here until the completion is delivered, so the lines below run in a
    // later frame, inside world.step().
    FormResult r = co_await postForm(HttpSystem::of(*object().world()).client(), std::move(request));
    frameOfAnswer = Time::frameCount();
    // Set last, since the test's loop takes a filled got as the sign that the answer is in.
    got = std::move(r);
  }
};

TEST(CurlHttpClient, ARoutineAwaitsAPostPolledByTheWorld) {
  LocalServer server;
  World world;
  auto& scene = world.createScene("Test");
  auto& asker = world.createObjectIn(scene, "Asker").addComponent<Asker>();
  asker.url = server.url("/echo");
  // Nothing here calls poll(), so the world's step has to do it. The sleep gives the server thread
  // real time, and 5000 rounds allow at least five seconds.
  for (int i = 0; i < 5000 && !asker.got; ++i) {
    world.step(1.f / 60);
    std::this_thread::sleep_for(1ms);
  }
  ASSERT_TRUE(asker.got);
  EXPECT_TRUE(asker.got->ok());
  EXPECT_EQ(asker.got->body, " answer$1;\n");
}

}  // namespace
}  // namespace plat::net
