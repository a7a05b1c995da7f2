/*
 * Runs a server binary as a child process and talks to it with form posts over loopback. The
 * constructor spawns the child, waitReady() polls it through short-lived GameClient objects, and
 * stop() or the destructor ends and reaps it. The child's pid is the state they share: -1 means
 * there is no process to poll or signal.
 */
#include "tests/server/server_process.h"

#include <httplib.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "server/form.h"

extern char** environ;

namespace server::testing {

int freeLoopbackPort() {
  int s = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // The port in addr is still 0, so the kernel picks an unused one, which getsockname then reads
  // back.
  bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  socklen_t len = sizeof addr;
  getsockname(s, reinterpret_cast<sockaddr*>(&addr), &len);
  close(s);
  return ntohs(addr.sin_port);
}

ServerProcess::ServerProcess(const std::string& binary, int port, const std::string& store,
                             const std::string& key, const std::vector<std::string>& extra)
    : port_(port), key_(key) {
  std::vector<std::string> args{binary, "--listen", "127.0.0.1:" + std::to_string(port), "--store", store};
  args.insert(args.end(), extra.begin(), extra.end());
  std::vector<char*> argv;
  // These pointers lead into the strings of args, so args must be complete before this loop and
  // outlive the spawn; env and envp below follow the same rule.
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) env.emplace_back(*e);
  env.push_back("SNIPER_SERVER_KEY=" + key);
  std::vector<char*> envp;
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  if (posix_spawn(&pid_, argv[0], nullptr, nullptr, argv.data(), envp.data()) != 0) pid_ = -1;
}

ServerProcess::~ServerProcess() { stop(SIGTERM); }

bool ServerProcess::waitReady() {
  // Up to 500 tries with 20 ms pauses allow at least 10 s for startup; a failed spawn returns
  // false at once.
  for (int i = 0; i < 500 && pid_ > 0; ++i) {
    GameClient client(port_, key_);
    if (client.post(0, "0")) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

void ServerProcess::stop(int signal) {
  if (pid_ <= 0) return;
  kill(pid_, signal);
  int status = 0;
  waitpid(pid_, &status, 0);
  // Forgetting the reaped pid makes a second stop(), such as the destructor's, do nothing instead
  // of signalling a reused pid.
  pid_ = -1;
}

std::string gameForm(const std::string& key, int type, const std::string& owner, const std::string& payload) {
  // The type goes in unescaped because an integer's digits and sign need no form encoding.
  return "reLzTeThvYvTe=" + encodeFormValue(key) + "&lkqp897=" + encodeFormValue(owner) +
         "&UseDat=" + encodeFormValue(payload) + "&type=" + std::to_string(type);
}

struct GameClient::Impl {
  httplib::Client client;
  explicit Impl(int port) : client("127.0.0.1", port) {
    client.set_keep_alive(true);
    client.set_tcp_nodelay(true);  // else each post waits for the peer's delayed acknowledgement
    client.set_read_timeout(5, 0);
    client.set_connection_timeout(1, 0);
  }
};

GameClient::GameClient(int port, std::string key)
    : impl_(std::make_unique<Impl>(port)), key_(std::move(key)) {}
// Defaulted here, where Impl is complete, since unique_ptr cannot delete an incomplete type.
GameClient::~GameClient() = default;

std::optional<std::string> GameClient::post(int type, const std::string& owner, const std::string& payload) {
  auto res = impl_->client.Post("/GetData.php", gameForm(key_, type, owner, payload),
                                "application/x-www-form-urlencoded");
  status_ = res ? res->status : 0;
  if (!res || res->status != 200) return std::nullopt;
  return res->body;
}

}  // namespace server::testing
