#include "server/request_log.h"

#include <chrono>
#include <cstdio>
#include <ctime>

#include <errno.h>
#include <unistd.h>

namespace server {

namespace {

std::string utcNow() {
  auto now = std::chrono::system_clock::now();
  std::time_t secs = std::chrono::system_clock::to_time_t(now);
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm tm{};
  gmtime_r(&secs, &tm);
  char buf[96];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", tm.tm_year + 1900, tm.tm_mon + 1,
                tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, static_cast<int>(ms));
  return buf;
}

}  // namespace

std::string escapeForLog(std::string_view text) {
  std::string out;
  for (unsigned char c : text) {
    if (c < 0x20 || c == 0x7F || c == '"' || c == '\\') {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02x", c);
      out += buf;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

void RequestLog::request(std::string_view address, int type, int status, double ms, std::string_view note) {
  char timing[32];
  std::snprintf(timing, sizeof timing, "%.2f", ms);
  std::string line = utcNow() + " " + escapeForLog(address) +
                     " type=" + (type < 0 ? "-" : std::to_string(type)) +
                     " status=" + std::to_string(status) + " ms=" + timing;
  if (!note.empty()) line += " note=\"" + escapeForLog(note) + "\"";
  write(line);
}

void RequestLog::message(std::string_view text) { write(utcNow() + " " + escapeForLog(text)); }

void RequestLog::write(const std::string& line) {
  if (sink_) {
    std::lock_guard lock(sinkMutex_);
    sink_(line);
    return;
  }
  std::string out = line + '\n';
  const char* data = out.data();
  std::size_t left = out.size();
  while (left > 0) {
    ssize_t n = ::write(fd_, data, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;  // nowhere to log to: the request is still served
    data += n;
    left -= static_cast<std::size_t>(n);
  }
}

}  // namespace server
