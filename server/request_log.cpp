/*
 * Builds each log line completely in memory and then passes it on in one piece, either to a sink
 * under a mutex or to a descriptor without one. Request lines and plain messages share the same
 * UTC time stamp and the same escaping of outside text. A failed write to the descriptor is
 * dropped silently, so logging does not fail a request.
 */
#include "server/request_log.h"

#include <errno.h>
#include <unistd.h>

#include <charconv>
#include <chrono>
#include <cstdio>

namespace server {

namespace {

// Appends the number with at least `width` digits.
void appendPadded(std::string& out, long long value, int width) {
  // 24 bytes hold any 64-bit number, at most 20 characters with its sign. The value 7 at width 3
  // gives "007"; a longer number is never cut.
  char buf[24];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
  for (int n = static_cast<int>(end - buf); n < width; ++n) out += '0';
  out.append(buf, end);
}

// "2024-05-01T12:34:56.789Z". Calendar arithmetic only: gmtime_r takes a process-wide lock that
// every request thread would queue on.
void appendUtcNow(std::string& out) {
  using namespace std::chrono;
  auto now = time_point_cast<milliseconds>(system_clock::now());
  // Splits the time at UTC midnight: for 12:34:56.789 the remainder is 45296789 ms, which hh_mm_ss
  // takes apart again.
  auto day = floor<days>(now);
  year_month_day date{day};
  hh_mm_ss<milliseconds> time{now - day};
  appendPadded(out, static_cast<int>(date.year()), 4);
  out += '-';
  appendPadded(out, static_cast<unsigned>(date.month()), 2);
  out += '-';
  appendPadded(out, static_cast<unsigned>(date.day()), 2);
  out += 'T';
  appendPadded(out, time.hours().count(), 2);
  out += ':';
  appendPadded(out, time.minutes().count(), 2);
  out += ':';
  appendPadded(out, time.seconds().count(), 2);
  out += '.';
  appendPadded(out, time.subseconds().count(), 3);
  out += 'Z';
}

void appendEscaped(std::string& out, std::string_view text) {
  // Read as unsigned, bytes from 0x80 up are not mistaken for control characters, so UTF-8 text
  // passes unchanged. A newline becomes \x0a, and a backslash is escaped as well, so an escape
  // cannot be confused with literal text.
  for (unsigned char c : text) {
    if (c < 0x20 || c == 0x7F || c == '"' || c == '\\') {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02x", c);
      out += buf;
    } else {
      out += static_cast<char>(c);
    }
  }
}

}  // namespace

std::string escapeForLog(std::string_view text) {
  std::string out;
  appendEscaped(out, text);
  return out;
}

void RequestLog::request(std::string_view address, int type, int status, double ms, std::string_view note) {
  std::string line;
  line.reserve(128);
  appendUtcNow(line);
  line += ' ';
  appendEscaped(line, address);
  line += " type=";
  if (type < 0) {
    line += '-';
  } else {
    appendPadded(line, type, 1);
  }
  line += " status=";
  appendPadded(line, status, 1);
  line += " ms=";
  char timing[32];
  auto [end, ec] = std::to_chars(timing, timing + sizeof timing, ms, std::chars_format::fixed, 2);
  line.append(timing, end);
  if (!note.empty()) {
    line += " note=\"";
    appendEscaped(line, note);
    line += '"';
  }
  write(std::move(line));
}

void RequestLog::message(std::string_view text) {
  std::string line;
  appendUtcNow(line);
  line += ' ';
  appendEscaped(line, text);
  write(std::move(line));
}

// The sink gets the line without a newline, and the mutex lets it be called by one thread at a
// time. The descriptor path adds the newline before writing, so it leaves together with the text.
void RequestLog::write(std::string line) {
  if (sink_) {
    std::lock_guard lock(sinkMutex_);
    sink_(line);
    return;
  }
  line += '\n';
  const char* data = line.data();
  std::size_t left = line.size();
  while (left > 0) {
    ssize_t n = ::write(fd_, data, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;  // nowhere to log to: the request is still served
    // After a short write, the loop goes on with the remaining bytes.
    data += n;
    left -= static_cast<std::size_t>(n);
  }
}

}  // namespace server
