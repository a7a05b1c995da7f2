#pragma once
// Collects engine log lines for tests and scripts.

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/log.h"

namespace plat::headless {

class LogCapture {
 public:
  struct Line {
    Log::Level level;
    std::string text;
  };
  // echo: also print lines to standard error, as a program's console would.
  explicit LogCapture(bool echo = false);
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<Line>& lines() const { return lines_; }
  std::vector<std::string> errors() const;
  bool contains(std::string_view fragment) const;
  // Lines since the last call of takeNew.
  std::vector<Line> takeNew();
  void clear() {
    lines_.clear();
    taken_ = 0;
  }

 private:
  std::vector<Line> lines_;
  std::size_t taken_ = 0;
  int sink_;
};

}  // namespace plat::headless
