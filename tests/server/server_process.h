#pragma once
// The built sniper-server binary run as a child process on a free loopback port, and a client that
// speaks the game's form posts to it.
#include <sys/types.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace server::testing {

// A free loopback TCP port (free when asked; a process started right after may take it).
int freeLoopbackPort();

class ServerProcess {
 public:
  // Starts `binary` on 127.0.0.1:port with the store address, the access key in its environment and
  // any further arguments.
  ServerProcess(const std::string& binary, int port, const std::string& store, const std::string& key,
                const std::vector<std::string>& extra = {"--quiet"});
  ~ServerProcess();
  ServerProcess(const ServerProcess&) = delete;
  ServerProcess& operator=(const ServerProcess&) = delete;

  // True once the server answers a request of type 0 (a store ping) with 200.
  bool waitReady();
  // Sends the signal and waits for the process to end.
  void stop(int signal);
  int port() const { return port_; }

 private:
  int port_;
  std::string key_;
  pid_t pid_ = -1;
};

// The game's form post of one request.
std::string gameForm(const std::string& key, int type, const std::string& owner, const std::string& payload);

// One keep-alive connection to a server; post() answers the body of a 200 answer, nothing for any
// other status or no answer (then status() tells which: 0 for none).
class GameClient {
 public:
  GameClient(int port, std::string key);
  ~GameClient();
  GameClient(const GameClient&) = delete;
  GameClient& operator=(const GameClient&) = delete;

  std::optional<std::string> post(int type, const std::string& owner, const std::string& payload = "");
  int status() const { return status_; }

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  std::string key_;
  int status_ = 0;
};

}  // namespace server::testing
