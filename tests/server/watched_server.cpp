/*
 * Starts the server binary with a private folder and store, polls it over HTTP until it answers,
 * and reads its memory figures from /proc. The process id is the state everything shares: positive
 * while there is a child still to be waited for, -1 otherwise. Both the readiness poll and the
 * termination collect the child and reset the id, so that it is never signalled or waited for
 * twice.
 */
#include "tests/server/watched_server.h"

#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "server/form.h"
#include "tests/server/raw_client.h"

extern char** environ;

namespace server::testing {

std::vector<int> freeWatchPorts(int count) {
  // All bound at once, so that the kernel cannot hand out one port twice.
  std::vector<int> sockets, ports;
  for (int i = 0; i < count; ++i) {
    int s = ::socket(AF_INET, SOCK_STREAM, 0);
    // The zeroed address leaves the port at 0, which asks the kernel to choose one; getsockname
    // then reads back the choice.
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    ::getsockname(s, reinterpret_cast<sockaddr*>(&addr), &len);
    sockets.push_back(s);
    ports.push_back(ntohs(addr.sin_port));
  }
  for (int s : sockets) ::close(s);
  return ports;
}

int freeWatchPort() { return freeWatchPorts(1).front(); }

WatchedServer::WatchedServer(int port, std::string key, const std::vector<std::string>& extraArgs)
    : port_(port), key_(std::move(key)) {
  char tmpl[] = "/tmp/sniper-server-process-XXXXXX";
  // With no folder nothing is started: the id stays -1, so waitReady returns false and the
  // destructor has nothing to do.
  if (!mkdtemp(tmpl)) return;
  dir_ = tmpl;
  std::vector<std::string> args{SNIPER_SERVER_BIN,
                                "--listen",
                                "127.0.0.1:" + std::to_string(port),
                                "--store",
                                "sqlite:" + dir_ + "/store.sqlite",
                                "--quiet"};
  args.insert(args.end(), extraArgs.begin(), extraArgs.end());
  // These pointers refer into the strings of args, which must not change or grow until the spawn
  // has returned. The same holds for env and envp below.
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) env.emplace_back(*e);
  env.push_back("SNIPER_SERVER_KEY=" + key_);
  std::vector<char*> envp;
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  // posix_spawn returns an error number and may leave the id unspecified on failure, hence the
  // reset.
  if (posix_spawn(&pid_, argv[0], nullptr, nullptr, argv.data(), envp.data()) != 0) pid_ = -1;
}

WatchedServer::~WatchedServer() {
  // The process must have ended before its folder is removed, or it could still be writing there.
  terminate();
  if (!dir_.empty()) {
    // The overload with an error code keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
}

int WatchedServer::terminate() {
  if (pid_ <= 0) return -1;
  ::kill(pid_, SIGTERM);
  int status = 0;
  ::waitpid(pid_, &status, 0);
  pid_ = -1;
  return status;
}

std::string WatchedServer::form(int type, const std::string& owner, const std::string& payload) const {
  return "reLzTeThvYvTe=" + encodeFormValue(key_) + "&lkqp897=" + encodeFormValue(owner) +
         "&UseDat=" + encodeFormValue(payload) + "&type=" + std::to_string(type);
}

bool WatchedServer::waitReady() {
  // Up to 500 tries with 20 ms pauses, so about ten seconds at least, and more when replies are
  // slow.
  for (int i = 0; i < 500 && pid_ > 0; ++i) {
    int status = 0;
    // WNOHANG makes this return 0 at once while the child still runs.
    if (::waitpid(pid_, &status, WNOHANG) == pid_) {
      pid_ = -1;  // it ended: a bad option, a port in use
      return false;
    }
    RawConnection c(port_);
    if (c.connected() && c.send(postRequest(form(0, "0", ""))) &&
        c.read(std::chrono::milliseconds(1000)).status == 200) {
      return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

long long WatchedServer::statusField(const char* name) const {
  std::ifstream in("/proc/" + std::to_string(pid_) + "/status");
  std::string line;
  const std::string key = std::string(name) + ":";
  while (std::getline(in, line)) {
    // The name must start the line. For "VmRSS:   5120 kB", atoll skips the blanks and stops after
    // the digits, giving 5120 * 1024 = 5242880 bytes.
    if (line.rfind(key, 0) == 0) return std::atoll(line.c_str() + key.size()) * 1024;  // "... kB"
  }
  return 0;
}

long long WatchedServer::residentBytes() const { return statusField("VmRSS"); }
long long WatchedServer::peakResidentBytes() const { return statusField("VmHWM"); }

}  // namespace server::testing
