#pragma once
// The engine log, at two levels. Sinks receive every line; with no sink installed lines go to
// standard error. Secrets (keys, request bodies) are never passed here.

#include <functional>
#include <string_view>

namespace plat::Log {

enum class Level { Info, Error };
using Sink = std::function<void(Level, std::string_view message)>;

void info(std::string_view message);
void error(std::string_view message);
void write(Level level, std::string_view message);

// Returns an id for removeSink.
int addSink(Sink sink);
void removeSink(int id);

}  // namespace plat::Log
