// The server process is killed with SIGKILL while clients are writing; after a restart on the same
// SQLite file the store passes its integrity check and holds every write that had been answered.
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <thread>

#include "server/access_keys.h"
#include "server/form.h"
#include "server/values.h"

extern char** environ;

namespace server::testing {
namespace {

int freePort() {
  int s = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  socklen_t len = sizeof addr;
  getsockname(s, reinterpret_cast<sockaddr*>(&addr), &len);
  close(s);
  return ntohs(addr.sin_port);
}

class ServerProcess {
 public:
  ServerProcess(int port, const std::string& storeFile, const std::string& key) : port_(port) {
    std::vector<std::string> args{
        SNIPER_SERVER_BIN,     "--listen", "127.0.0.1:" + std::to_string(port), "--store",
        "sqlite:" + storeFile, "--quiet"};
    std::vector<char*> argv;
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
  ~ServerProcess() { stop(SIGTERM); }

  bool waitReady(const std::string& key) {
    for (int i = 0; i < 500 && pid_ > 0; ++i) {
      httplib::Client client("127.0.0.1", port_);
      auto res = client.Post("/GetData.php", "reLzTeThvYvTe=" + key + "&type=0&lkqp897=0",
                             "application/x-www-form-urlencoded");
      if (res && res->status == 200) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  }

  void stop(int signal) {
    if (pid_ <= 0) return;
    kill(pid_, signal);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
  }

 private:
  int port_;
  pid_t pid_ = -1;
};

struct Written {
  std::string mainKey, name, id;
};

TEST(Crash, KillDuringWritesLosesNothingAnswered) {
  char tmpl[] = "/tmp/sniper-crash-XXXXXX";
  std::string dir = mkdtemp(tmpl);
  std::string file = dir + "/store.sqlite";
  std::string key = AccessKeys::generate();
  int port = freePort();
  auto server = std::make_unique<ServerProcess>(port, file, key);
  ASSERT_TRUE(server->waitReady(key));

  auto form = [&](int type, const std::string& owner, const std::string& payload) {
    return "reLzTeThvYvTe=" + key + "&lkqp897=" + encodeFormValue(owner) +
           "&UseDat=" + encodeFormValue(payload) + "&type=" + std::to_string(type);
  };
  std::mutex mutex;
  std::vector<Written> written;
  std::atomic<bool> stop{false};
  std::atomic<int> answered{0};
  std::vector<std::thread> clients;
  for (int c = 0; c < 8; ++c) {
    clients.emplace_back([&, c] {
      httplib::Client client("127.0.0.1", port);
      client.set_read_timeout(2, 0);
      client.set_connection_timeout(1, 0);
      auto post = [&](int type, const std::string& owner,
                      const std::string& payload) -> std::optional<std::string> {
        auto res =
            client.Post("/GetData.php", form(type, owner, payload), "application/x-www-form-urlencoded");
        if (!res || res->status != 200) return std::nullopt;
        return res->body;
      };
      auto id = post(1, "G-crash-" + std::to_string(c), "Crash");
      auto main = id ? post(2, *id, "") : std::nullopt;
      if (!main) return;
      std::string mainKey(splitFields(*main)[11]);
      for (int n = 0; !stop && n < 100000; ++n) {
        std::string name = "P" + std::to_string(c) + "_" + std::to_string(n);
        auto part = post(13, "", name + "$1$" + mainKey + "$1");
        if (!part) break;  // the server is gone
        std::lock_guard lock(mutex);
        written.push_back({mainKey, name, *part});
        ++answered;
      }
    });
  }
  for (int i = 0; i < 2000 && answered < 200; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  server->stop(SIGKILL);
  stop = true;
  for (auto& t : clients) t.join();
  ASSERT_GE(written.size(), 200u);

  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  sqlite3_stmt* check = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_step(check), SQLITE_ROW);
  EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(check, 0)), "ok");
  sqlite3_finalize(check);
  sqlite3_close(db);

  server = std::make_unique<ServerProcess>(port, file, key);
  ASSERT_TRUE(server->waitReady(key));
  httplib::Client client("127.0.0.1", port);
  std::map<std::string, std::string> lists;
  for (const Written& w : written) {
    if (!lists.count(w.mainKey)) {
      auto res = client.Post("/GetData.php", form(11, w.mainKey, ""), "application/x-www-form-urlencoded");
      ASSERT_TRUE(res && res->status == 200);
      lists[w.mainKey] = ";" + res->body + ";";
    }
    EXPECT_NE(lists[w.mainKey].find(";" + w.id + "$" + w.name + "$1$1;"), std::string::npos) << w.name;
  }
  server.reset();
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace server::testing
