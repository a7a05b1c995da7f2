#pragma once
// The built sniper-server binary run as a child process on free loopback ports, for the tests that
// watch the process itself (its memory) or its command line.
#include <sys/types.h>

#include <string>
#include <vector>

namespace server::testing {

// A loopback port that was free a moment ago; `count` distinct ones.
int freeWatchPort();
std::vector<int> freeWatchPorts(int count);

class WatchedServer {
 public:
  // Starts SNIPER_SERVER_BIN on 127.0.0.1:port with a fresh SQLite store in its own temporary
  // folder, the key in the environment, and `extraArgs` after the defaults.
  WatchedServer(int port, std::string key, const std::vector<std::string>& extraArgs = {});
  ~WatchedServer();  // SIGTERM, then waits; the folder is removed

  // Waits until the endpoint answers a request with the key; false at once if the process ended.
  bool waitReady();
  int port() const { return port_; }
  const std::string& key() const { return key_; }
  // The form the game sends, with this server's key.
  std::string form(int type, const std::string& owner, const std::string& payload) const;
  // Resident and peak resident memory of the process in bytes (0 when unknown).
  long long residentBytes() const;
  long long peakResidentBytes() const;
  // Ends the process with SIGTERM; its exit status as waitpid gives it.
  int terminate();

 private:
  long long statusField(const char* name) const;
  int port_;
  std::string key_;
  std::string dir_;
  pid_t pid_ = -1;
};

}  // namespace server::testing
