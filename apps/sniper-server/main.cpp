// sniper-server: the game's account server. See `sniper-server --help`.
#include <pthread.h>
#include <signal.h>
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "server/access_keys.h"
#include "server/game_server.h"
#include "server/options.h"

namespace {

int fail(const std::string& reason) {
  std::fprintf(stderr, "sniper-server: %s\n", reason.c_str());
  return 2;
}

// Every client connection takes a descriptor: the soft limit goes up to the hard one.
void raiseDescriptorLimit() {
  rlimit limit{};
  // If the limits cannot be read or are already equal, nothing changes; if the raise is refused,
  // the server runs on with the limit it had.
  if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
    limit.rlim_cur = limit.rlim_max;
    setrlimit(RLIMIT_NOFILE, &limit);
  }
}

}  // namespace

// Options, keys, store and port are settled in that order, and a failure in any of them returns 2
// before game.start().
int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  // Looked for before parsing, so --help wins even beside arguments that parseOptions would
  // refuse.
  for (const auto& a : args) {
    if (a == "--help" || a == "-h") {
      std::printf("%s\n", server::usage().c_str());
      return 0;
    }
  }
  std::string reason;
  auto options = server::parseOptions(args, &reason);
  if (!options) return fail(reason);

  std::optional<server::AccessKeys> keys;
  // The key file comes first: when both are given, SNIPER_SERVER_KEY is not read.
  if (!options->keyFile.empty()) {
    keys = server::AccessKeys::fromFile(options->keyFile, &reason);
  } else if (const char* env = std::getenv("SNIPER_SERVER_KEY")) {
    keys = server::AccessKeys::fromList({env}, &reason);
  } else {
    reason = "no access key: give --key-file FILE or set SNIPER_SERVER_KEY";
  }
  if (!keys) return fail(reason);

  // SIGINT and SIGTERM are taken by this thread with sigwait below; blocked before any other
  // thread starts, so that none of them is interrupted by one.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
  raiseDescriptorLimit();

  // Declared before game, which works on *store, so that it is destroyed after it.
  std::unique_ptr<server::Store> store;
  try {
    store = server::openStore(options->store, options->server.threads, options->sqliteSync);
  } catch (const std::exception& e) {
    return fail(std::string("store unusable: ") + e.what());
  }

  // With --quiet the request lines go to a sink that drops them; startLog is separate, so the
  // listening and stopped lines do not depend on that option.
  server::RequestLog log(options->quiet ? server::RequestLog::Sink([](const std::string&) {})
                                        : server::RequestLog::Sink());
  server::RequestLog startLog;
  server::GameServer game(options->server, std::move(*keys), *store, log);
  if (!game.bind(&reason)) return fail(reason);
  game.start();
  std::string metrics = game.metricsPort() > 0 ? " metrics on " + options->server.metricsHost + ":" +
                                                     std::to_string(game.metricsPort())
                                               : "";
  startLog.message("sniper-server listening on " + options->server.host + ":" + std::to_string(game.port()) +
                   " endpoint " + server::endpointPath(options->server.prefix) + metrics + " store " +
                   store->kind());
  int signal = 0;
  // A blocked signal stays pending: a SIGTERM that arrives while the store opens is taken here at
  // once, and the server still goes through stop().
  sigwait(&stopSignals, &signal);
  game.stop();
  startLog.message("sniper-server stopped");
  return 0;
}
