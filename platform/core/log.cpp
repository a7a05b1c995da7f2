/*
 * Passes each log line to the installed sinks in the order they were added, or to standard error
 * while there are none.
 */
#include "platform/core/log.h"

#include <cstdio>
#include <vector>

namespace plat::Log {
namespace {
struct Entry {
  int id;
  Sink sink;
};
std::vector<Entry>& sinks() {
  static std::vector<Entry> s;
  return s;
}
int nextId = 1;
}  // namespace

void write(Level level, std::string_view message) {
  auto& list = sinks();
  if (list.empty()) {
    std::fprintf(stderr, "%s %.*s\n", level == Level::Error ? "error:" : "info:", int(message.size()),
                 message.data());
    return;
  }
  // Looping over a copy lets a sink add or remove sinks from inside its call; the change counts
  // from the next write.
  auto snapshot = list;
  for (auto& e : snapshot) e.sink(level, message);
}

void info(std::string_view message) { write(Level::Info, message); }
void error(std::string_view message) { write(Level::Error, message); }

int addSink(Sink sink) {
  sinks().push_back({nextId, std::move(sink)});
  return nextId++;
}

void removeSink(int id) {
  std::erase_if(sinks(), [id](const Entry& e) { return e.id == id; });
}

}  // namespace plat::Log
