#pragma once
// One line per request: time, client address, type, status, milliseconds and the refusal reason.
// The access key and the field contents are never part of it.
//
// Written to a descriptor, each line leaves with a single write(2) and no lock: lines of concurrent
// requests never interleave, and a crash of the process loses none that were written.
#include <functional>
#include <mutex>
#include <string>
#include <string_view>

namespace server {

class RequestLog {
 public:
  using Sink = std::function<void(const std::string& line)>;
  // With no sink, lines go to standard error.
  explicit RequestLog(Sink sink = {}) : sink_(std::move(sink)) {}
  // Lines are appended to this open descriptor, which the caller keeps open and closes.
  explicit RequestLog(int fd) : fd_(fd) {}

  // type < 0 is written as "-".
  void request(std::string_view address, int type, int status, double ms, std::string_view note);
  // Start-up and shut-down messages.
  void message(std::string_view text);

 private:
  void write(std::string line);
  Sink sink_;
  std::mutex sinkMutex_;
  int fd_ = 2;
};

// Control characters, quotes and backslashes escaped, so a value can never start a new log line.
std::string escapeForLog(std::string_view text);

}  // namespace server
