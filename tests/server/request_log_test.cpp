// The request log written to a file by many request threads at once: every line arrives whole,
// in the documented shape, with nothing of one line inside another.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <thread>
#include <vector>

#include "server/request_log.h"

namespace server::testing {
namespace {

// Formats in UTC to match the Z timestamps of the log lines.
std::string utcDate(std::time_t t) {
  std::tm tm{};
  gmtime_r(&t, &tm);
  char buf[16];
  std::strftime(buf, sizeof buf, "%Y-%m-%d", &tm);
  return buf;
}

TEST(RequestLog, ConcurrentLinesArriveWholeInOneShape) {
  char tmpl[] = "/tmp/sniper-log-test-XXXXXX";
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  std::string dir = tmpl, file = dir + "/requests.log";
  int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  ASSERT_GE(fd, 0);
  constexpr int kThreads = 16, kLines = 300;
  // The dates before and after the run are both accepted below, so a run that crosses midnight UTC
  // still passes.
  std::time_t before = std::time(nullptr);
  {
    // The inner scope ends the log's life before the descriptor it writes to is closed.
    RequestLog log(fd);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
      threads.emplace_back([&, t] {
        for (int i = 0; i < kLines; ++i) {
          // A long note makes a torn or interleaved write visible.
          std::string note = "t" + std::to_string(t) + "i" + std::to_string(i) + " " + std::string(200, 'x');
          // Every third line passes -1, which the pattern expects as "type=-"; the others stay
          // within 1 to 45, so two digits are enough.
          log.request("127.0.0.1", i % 3 == 0 ? -1 : i % 46, i % 2 ? 200 : 503, i * 0.125, note);
        }
      });
    }
    for (auto& th : threads) th.join();
    // Written after every thread has joined, so these two are the last lines in the file and can
    // be checked by position.
    log.request("127.0.0.1", 3, 200, 1234.5, "");
    log.request("127.0.0.1", 3, 400, 0.004, "bad \"quote\"\nnew line\\");
  }
  ::close(fd);
  std::time_t after = std::time(nullptr);

  std::ifstream in(file);
  // Group 1 is the date, 4 the thread and 5 the line number within that thread. The note is
  // optional in the pattern, but a threaded line without one would leave both numbers empty, and
  // the second such line would fail as a duplicate.
  const std::regex shape(
      R"((\d{4}-\d\d-\d\d)T\d\d:\d\d:\d\d\.\d{3}Z 127\.0\.0\.1 type=(-|\d{1,2}) status=\d{3} ms=\d+\.\d\d)"
      R"(( note="t(\d+)i(\d+) x{200}")?)");
  std::set<std::string> seen;
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  // 16 threads of 300 lines plus the two single ones make 4802; a torn line would raise the count
  // and a lost one lower it.
  ASSERT_EQ(lines.size(), kThreads * kLines + 2u);
  for (std::size_t n = 0; n < kThreads * kLines; ++n) {
    std::smatch m;
    ASSERT_TRUE(std::regex_match(lines[n], m, shape)) << lines[n];
    EXPECT_TRUE(m[1] == utcDate(before) || m[1] == utcDate(after)) << lines[n];
    EXPECT_TRUE(seen.insert(m[4].str() + "/" + m[5].str()).second) << "twice: " << lines[n];
  }
  EXPECT_EQ(seen.size(), static_cast<std::size_t>(kThreads * kLines));
  EXPECT_NE(lines[kThreads * kLines].find(" type=3 status=200 ms=1234.50"), std::string::npos);
  // In the raw string \x22 is four literal characters: quotes, newline and backslash must each
  // appear as a hex escape, keeping the entry on one line. The 0.004 ms rounds to 0.00.
  EXPECT_EQ(lines.back().substr(lines.back().find(" type=")),
            R"( type=3 status=400 ms=0.00 note="bad \x22quote\x22\x0anew line\x5c")");
  std::filesystem::remove_all(dir);
}

TEST(RequestLog, EscapesEverythingThatCouldStartALine) {
  EXPECT_EQ(escapeForLog("plain text 1.2"), "plain text 1.2");
  EXPECT_EQ(escapeForLog("a\r\nb\tc\x7f"), "a\\x0d\\x0ab\\x09c\\x7f");
  // The explicit length of 8 carries the nul byte into the string; built from the literal alone it
  // would stop after "nul".
  EXPECT_EQ(escapeForLog(std::string("nul\0here", 8)), "nul\\x00here");
}

}  // namespace
}  // namespace server::testing
