/*
 * Stores log lines through a sink that lives as long as the object; errors and contains scan the
 * whole store, while takeNew reads on from a mark.
 */
#include "platform/headless/log_capture.h"

#include <cstdio>

namespace plat::headless {

LogCapture::LogCapture(bool echo) {
  // The sink holds this object's address, hence no copying and the removal in the destructor.
  sink_ = Log::addSink([this, echo](Log::Level level, std::string_view text) {
    lines_.push_back({level, std::string(text)});
    if (echo)
      std::fprintf(stderr, "%s %.*s\n", level == Log::Level::Error ? "error:" : "info:", int(text.size()),
                   text.data());
  });
}

LogCapture::~LogCapture() { Log::removeSink(sink_); }

std::vector<std::string> LogCapture::errors() const {
  std::vector<std::string> out;
  for (auto& l : lines_)
    if (l.level == Log::Level::Error) out.push_back(l.text);
  return out;
}

bool LogCapture::contains(std::string_view fragment) const {
  for (auto& l : lines_)
    if (l.text.find(fragment) != std::string::npos) return true;
  return false;
}

std::vector<LogCapture::Line> LogCapture::takeNew() {
  // With five lines and the mark at 3, returns the last two and moves the mark to 5.
  std::vector<Line> out(lines_.begin() + std::ptrdiff_t(taken_), lines_.end());
  taken_ = lines_.size();
  return out;
}

}  // namespace plat::headless
