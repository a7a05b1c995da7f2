// Message framing over raw sockets: requests whose length is ambiguous are refused with 400 and the
// connection is closed, so that a proxy in front can never read a different request boundary than
// the server; the head and the body have caps (431, 413) that hold before the key is looked at.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/server/harness.h"
#include "tests/server/raw_client.h"

namespace server::testing {
namespace {

using std::chrono::milliseconds;
constexpr milliseconds kWait{5000};

class FramingTest : public ::testing::Test {
 protected:
  void SetUp() override { server_ = std::make_unique<TestServer>(fresh_.store()); }

  // One request on a fresh connection; the answer and whether the server closed afterwards.
  RawAnswer exchange(const std::string& request, bool* closed = nullptr) {
    RawConnection c(server_->port());
    EXPECT_TRUE(c.connected());
    c.send(request);
    RawAnswer a = c.read(kWait);
    if (closed) *closed = c.closedByPeer(milliseconds(2000));
    return a;
  }

  FreshStore fresh_;
  std::unique_ptr<TestServer> server_;
};

std::string chunked(const std::string& body) {
  char size[16];
  std::snprintf(size, sizeof size, "%zx", body.size());
  return std::string(size) + "\r\n" + body + "\r\n0\r\n\r\n";
}

TEST_F(FramingTest, AmbiguousLengthsAreRefused) {
  const std::string body = server_->form(44, "0", "");
  const std::string n = std::to_string(body.size());
  const std::string start =
      "POST /GetData.php HTTP/1.1\r\nHost: a\r\nContent-Type: application/x-www-form-urlencoded\r\n";
  // Each request is whole and would be served by a lenient reader; a second request hides behind
  // it, which a reader that took the other length would see.
  const std::string hidden = postRequest(body);
  struct C {
    const char* name;
    std::string request;
  };
  for (const C& c : std::vector<C>{
           {"Content-Length twice",
            start + "Content-Length: " + n + "\r\nContent-Length: " + n + "\r\n\r\n" + body},
           {"Content-Length as a list", start + "Content-Length: " + n + ", " + n + "\r\n\r\n" + body},
           {"Content-Length with chunked", start + "Content-Length: " + n +
                                               "\r\nTransfer-Encoding: chunked\r\n\r\n" + chunked(body) +
                                               hidden},
           {"chunked with Content-Length", start + "Transfer-Encoding: chunked\r\nContent-Length: " + n +
                                               "\r\n\r\n" + chunked(body) + hidden},
           {"Content-Length 12abc", start + "Content-Length: " + n + "abc\r\n\r\n" + body},
           {"Content-Length +n", start + "Content-Length: +" + n + "\r\n\r\n" + body},
           {"Content-Length -1", start + "Content-Length: -1\r\n\r\n" + body},
           {"Content-Length beyond 64 bits",
            start + "Content-Length: 99999999999999999999999\r\n\r\n" + body},
           {"a blank before the colon", start + "Content-Length : " + n + "\r\n\r\n" + body},
           {"chunked twice", start + "Transfer-Encoding: chunked\r\nTransfer-Encoding: chunked\r\n\r\n" +
                                 chunked(chunked(body))},
           {"chunked not last", start + "Transfer-Encoding: chunked, gzip\r\n\r\n" + chunked(body)},
           {"a coding without chunked", start + "Transfer-Encoding: gzip\r\n\r\n" + body},
           {"a chunk size that is not hex",
            start + "Transfer-Encoding: chunked\r\n\r\nzz\r\n" + body + "\r\n0\r\n\r\n"},
       }) {
    bool closed = false;
    RawAnswer a = exchange(c.request, &closed);
    EXPECT_EQ(a.status, 400) << c.name;
    EXPECT_TRUE(closed) << c.name << ": the connection stays open after a framing fault";
  }
}

TEST_F(FramingTest, WellFramedRequestsAreServed) {
  const std::string body = server_->form(44, "0", "");
  const std::string start =
      "POST /GetData.php HTTP/1.1\r\nHost: a\r\nContent-Type: application/x-www-form-urlencoded\r\n";
  struct C {
    const char* name;
    std::string request;
  };
  for (const C& c : std::vector<C>{
           {"Content-Length", postRequest(body)},
           {"chunked", start + "Transfer-Encoding: chunked\r\n\r\n" + chunked(body)},
           {"chunked in two pieces", start + "Transfer-Encoding: chunked\r\n\r\n5\r\n" + body.substr(0, 5) +
                                         "\r\n" + chunked(body.substr(5))},
           {"HTTP/1.0",
            "POST /GetData.php HTTP/1.0\r\nContent-Type: application/x-www-form-urlencoded\r\n"
            "Content-Length: " +
                std::to_string(body.size()) + "\r\n\r\n" + body},
           {"asks to continue", postRequest(body, "Expect: 100-continue\r\n")},
       }) {
    RawAnswer a = exchange(c.request);
    EXPECT_EQ(a.status, 200) << c.name;
  }
  // Two requests in one write are answered in order on the one connection.
  RawConnection c(server_->port());
  c.send(postRequest(body) + postRequest(server_->form(1, "G-pipe", "Pipe")));
  EXPECT_EQ(c.read(kWait).status, 200);
  RawAnswer second = c.read(kWait);
  EXPECT_EQ(second.status, 200);
  EXPECT_EQ(second.body, "1");
}

TEST_F(FramingTest, HeadOverTheCapIs431) {
  // Headers of 1 KiB each; the request line, Host and the rest take under 200 bytes more.
  auto withHeaders = [&](int kib) {
    std::string extra;
    for (int i = 0; i < kib; ++i)
      extra += "X-Pad-" + std::to_string(i) + ": " + std::string(1000, 'p') + "\r\n";
    return postRequest(server_->form(44, "0", ""), extra);
  };
  EXPECT_EQ(exchange(withHeaders(14)).status, 200);
  bool closed = false;
  EXPECT_EQ(exchange(withHeaders(17), &closed).status, 431);
  EXPECT_TRUE(closed);
  // One line over the cap, and a head that never ends: the answer comes once the cap is passed,
  // without waiting for the rest.
  EXPECT_EQ(exchange(postRequest("", "X-Long: " + std::string(20000, 'l') + "\r\n")).status, 431);
  RawConnection endless(server_->port());
  endless.send("POST /GetData.php HTTP/1.1\r\nX-Pad: " + std::string(17000, 'p'));
  EXPECT_EQ(endless.read(kWait).status, 431);
  EXPECT_TRUE(endless.closedByPeer(milliseconds(2000)));
}

TEST_F(FramingTest, BodyOverTheLimitIs413BeforeItArrives) {
  // A declared length over the limit is refused at once: the body is never waited for.
  RawConnection c(server_->port());
  c.send(
      "POST /GetData.php HTTP/1.1\r\nContent-Type: application/x-www-form-urlencoded\r\n"
      "Content-Length: 1000000000\r\n\r\n");
  EXPECT_EQ(c.read(kWait).status, 413);
  EXPECT_TRUE(c.closedByPeer(milliseconds(2000)));
  // Chunks that never end are refused once they pass the limit.
  RawConnection chunks(server_->port());
  chunks.send(
      "POST /GetData.php HTTP/1.1\r\nContent-Type: application/x-www-form-urlencoded\r\n"
      "Transfer-Encoding: chunked\r\n\r\n");
  for (int i = 0; i < 40 && chunks.send(chunked(std::string(1000, 'a')).substr(0, 1000 + 7)); ++i) {
  }
  EXPECT_EQ(chunks.read(kWait).status, 413);
}

}  // namespace
}  // namespace server::testing
