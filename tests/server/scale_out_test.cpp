// Several sniper-server processes on one PostgreSQL database, as when players outgrow one machine.
// Clients spread every account's requests over all the processes at once, one process is killed
// with SIGKILL in the middle, and afterwards every process agrees on what was answered: guest names
// unique, ids never reused, XP never lowered, friends and build queues the same from everywhere,
// and nothing that was answered lost. A store outage (the database stopped and started again) is
// answered 503 and then recovered from.
#include <gtest/gtest.h>
#include <signal.h>

#include <atomic>
#include <map>
#include <mutex>
#include <set>
#include <thread>

#include "server/access_keys.h"
#include "server/values.h"
#include "tests/server/pg_cluster.h"
#include "tests/server/server_process.h"

namespace server::testing {
namespace {

std::string field(const std::string& text, std::size_t i) {
  auto f = splitFields(text);
  return i < f.size() ? std::string(f[i]) : std::string();
}

std::string mainSave(int xp) { return "1000$100$" + std::to_string(xp) + "$0$0$$0$$1$$"; }

// The servers a client can reach. Each request goes to the next server in turn, so consecutive
// requests of one account are served by different processes; a server that gives no answer (it was
// killed) is skipped from then on by that client.
class Spread {
 public:
  Spread(const std::vector<int>& ports, const std::string& key, int first) {
    for (int port : ports) clients_.push_back(std::make_unique<GameClient>(port, key));
    dead_.assign(ports.size(), false);
    next_ = static_cast<std::size_t>(first) % ports.size();
  }

  // The answer of the first server that answers 200, trying each live one once.
  std::optional<std::string> post(int type, const std::string& owner, const std::string& payload = "") {
    for (std::size_t tries = 0; tries < clients_.size(); ++tries) {
      std::size_t at = next_;
      next_ = (next_ + 1) % clients_.size();
      if (dead_[at]) continue;
      auto answer = clients_[at]->post(type, owner, payload);
      if (answer) return answer;
      if (clients_[at]->status() == 0) dead_[at] = true;
    }
    return std::nullopt;
  }

 private:
  std::vector<std::unique_ptr<GameClient>> clients_;
  std::vector<bool> dead_;
  std::size_t next_;
};

// What the clients were told, gathered from all of them.
struct Answered {
  std::mutex mutex;
  std::vector<std::string> guestNames;                       // answers of 44
  std::map<std::string, std::string> accountOfLogin;         // login -> account number (type 1)
  std::map<std::string, std::string> mainOfAccount;          // account -> main key
  std::map<std::string, int> highestXp;                      // main key -> highest XP answered
  std::vector<std::pair<std::string, std::string>> parts;    // (main key, "id$name$kind$1")
  std::vector<std::pair<std::string, std::string>> queued;   // (rifle station, queue key)
  std::vector<std::pair<std::string, std::string>> friends;  // (requester, accepter) accepted
  std::vector<std::string> partIds, rifleIds;                // every id an insertion answered
  std::atomic<int> count{0};
};

// One client's game: a guest and a friend of its, saves of XP out of order, parts, rifle builds and
// a friendship, every request through whichever process is next.
void play(Spread& s, Answered& out, int c, const std::atomic<bool>& stop) {
  auto note = [&](auto&& f) {
    std::lock_guard lock(out.mutex);
    f();
    ++out.count;
  };
  for (int round = 0; !stop; ++round) {
    auto newest = s.post(44, "0");
    if (!newest) continue;
    note([&] { out.guestNames.push_back(*newest); });
    auto number = guestNumber(*newest);
    if (!number) continue;
    std::string guest = "gh" + std::to_string(*number + 1);
    std::string buddyLogin = "G-buddy-" + std::to_string(c) + "-" + std::to_string(round);
    auto id = s.post(1, guest, guest);
    auto buddy = s.post(1, buddyLogin, "Buddy");
    if (!id || !buddy) continue;
    note([&] {
      out.accountOfLogin[guest] = *id;
      out.accountOfLogin[buddyLogin] = *buddy;
    });
    auto main = s.post(2, *id);
    if (!main) continue;
    std::string mainKey = field(*main, 11);
    note([&] { out.mainOfAccount[*id] = mainKey; });
    auto station = s.post(4, mainKey);
    if (!station) continue;
    std::string rifleStation = field(*station, 2);
    // XP saved from two processes out of order: the later, lower save must not lower it.
    for (int xp : {300, 100, 500, 200}) {
      if (s.post(3, mainKey, mainSave(xp))) {
        note([&] { out.highestXp[mainKey] = std::max(out.highestXp[mainKey], xp); });
      }
    }
    for (int p = 0; p < 3; ++p) {
      std::string name = "P" + std::to_string(c) + "_" + std::to_string(round) + "_" + std::to_string(p);
      if (auto part = s.post(13, "", name + "$1$" + mainKey + "$1")) {
        note([&] {
          out.parts.emplace_back(mainKey, *part + "$" + name + "$1$1");
          out.partIds.push_back(*part);
        });
      }
    }
    if (auto q =
            s.post(19, "",
                   "R$NULL$NULL$NULL$NULL$" + mainKey + "$0$0$" + rifleStation + "$3/8/2021 10:00:00 AM$0")) {
      if (field(*q, 0) != "0") {
        note([&] {
          out.queued.emplace_back(rifleStation, field(*q, 1));
          out.rifleIds.push_back(field(*q, 0));
        });
      }
    }
    if (s.post(32, *id, *buddy) && s.post(33, *buddy, *id)) {
      note([&] { out.friends.emplace_back(*id, *buddy); });
    }
  }
}

// Checks what one server answers now against everything the clients were told.
void expectAgrees(GameClient& server, Answered& a) {
  std::set<std::string> names(a.guestNames.begin(), a.guestNames.end());
  EXPECT_EQ(names.size(), a.guestNames.size()) << "a guest name was answered twice";
  for (const auto* answeredIds : {&a.partIds, &a.rifleIds}) {
    std::set<std::string> ids(answeredIds->begin(), answeredIds->end());
    EXPECT_EQ(ids.size(), answeredIds->size()) << "an item id was answered twice";
  }
  std::set<std::string> accounts;
  for (const auto& [login, id] : a.accountOfLogin) {
    accounts.insert(id);
    std::string payload = login.rfind("gh", 0) == 0 ? login : "Buddy";
    EXPECT_EQ(server.post(1, login, payload), id) << login;
  }
  EXPECT_EQ(accounts.size(), a.accountOfLogin.size()) << "an account number was given twice";
  for (const auto& [id, main] : a.mainOfAccount) {
    auto data = server.post(2, id);
    ASSERT_TRUE(data);
    EXPECT_EQ(field(*data, 11), main);
    auto xp = a.highestXp.find(main);
    if (xp != a.highestXp.end()) {
      EXPECT_GE(std::stoi(field(*data, 2)), xp->second) << id;
    }
  }
  std::map<std::string, std::string> lists;
  for (const auto& [main, row] : a.parts) {
    if (!lists.count(main)) lists[main] = ";" + server.post(11, main).value_or("?") + ";";
    EXPECT_NE(lists[main].find(";" + row + ";"), std::string::npos) << row;
  }
  std::map<std::string, std::string> queues;
  for (const auto& [station, key] : a.queued) {
    if (!queues.count(station)) queues[station] = server.post(23, station).value_or("?");
    EXPECT_NE(queues[station].find(key), std::string::npos) << key;
  }
  for (const auto& [requester, accepter] : a.friends) {
    // Each sees the other as an accepted friend (fields 3 and 4 of a row: accepted, account).
    for (const auto& [self, other] : {std::pair{requester, accepter}, std::pair{accepter, requester}}) {
      auto list = server.post(30, self);
      ASSERT_TRUE(list);
      bool found = false;
      for (auto row : splitFields(*list, ';')) {
        std::string r(row);
        found = found || (field(r, 3) == "1" && field(r, 4) == other);
      }
      EXPECT_TRUE(found) << self << " does not list " << other;
    }
  }
}

// Requests from several clients at once; answers how many were not served.
int concurrentFailures(int port, const std::string& key, const std::string& account) {
  std::atomic<int> failures{0};
  std::vector<std::thread> threads;
  for (int c = 0; c < 16; ++c) {
    threads.emplace_back([&] {
      GameClient client(port, key);
      for (int i = 0; i < 10; ++i) {
        if (!client.post(2, account)) ++failures;
      }
    });
  }
  for (auto& t : threads) t.join();
  return failures;
}

class ScaleOut : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string reason;
    cluster_ = PgCluster::start(&reason);
    if (!cluster_) GTEST_SKIP() << reason;
    address_ = cluster_->createDatabase();
  }

  std::unique_ptr<ServerProcess> startServer(int port) {
    auto p = std::make_unique<ServerProcess>(SNIPER_SERVER_BIN, port, address_, key_);
    EXPECT_TRUE(p->waitReady());
    return p;
  }

  std::unique_ptr<PgCluster> cluster_;
  std::string address_;
  std::string key_ = AccessKeys::generate();
};

TEST_F(ScaleOut, ThreeProcessesAgreeAndAKilledOneLosesNothingAnswered) {
  std::vector<int> ports;
  std::vector<std::unique_ptr<ServerProcess>> servers;
  for (int i = 0; i < 3; ++i) {
    ports.push_back(freeLoopbackPort());
    servers.push_back(startServer(ports.back()));
  }
  Answered answered;
  std::atomic<bool> stop{false};
  std::vector<std::thread> clients;
  for (int c = 0; c < 12; ++c) {
    clients.emplace_back([&, c] {
      Spread s(ports, key_, c);
      play(s, answered, c, stop);
    });
  }
  auto waitFor = [&](int n) {
    for (int i = 0; i < 6000 && answered.count < n; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
  };
  waitFor(1500);
  servers[1]->stop(SIGKILL);
  int atKill = answered.count;
  waitFor(atKill + 1500);
  stop = true;
  for (auto& t : clients) t.join();
  ASSERT_GE(answered.count, atKill + 1500) << "the surviving processes stopped answering";
  EXPECT_FALSE(answered.friends.empty());
  EXPECT_FALSE(answered.queued.empty());

  servers[1] = startServer(ports[1]);
  for (int port : ports) {
    SCOPED_TRACE("server on port " + std::to_string(port));
    GameClient server(port, key_);
    expectAgrees(server, answered);
  }
}

// The binary on PostgreSQL through an outage of the database: requests are answered 503 (the game
// keeps them for replay) while it is down, and served again once it is back, with what was stored
// before still there.
TEST_F(ScaleOut, AStoreOutageIsAnswered503AndRecoveredFrom) {
  int port = freeLoopbackPort();
  auto server = startServer(port);
  GameClient client(port, key_);
  auto id = client.post(1, "gh5", "gh5");
  ASSERT_TRUE(id);
  auto main = client.post(2, *id);
  ASSERT_TRUE(main);

  // Concurrent requests put every pooled connection to use before the outage.
  ASSERT_EQ(concurrentFailures(port, key_, *id), 0);
  ASSERT_TRUE(cluster_->stopServer());
  for (int type : {0, 2, 44}) {
    EXPECT_EQ(client.post(type, type == 2 ? *id : "0"), std::nullopt) << type;
    EXPECT_EQ(client.status(), 503) << type;
  }
  ASSERT_TRUE(cluster_->startServer());
  // The first request after the database is back may still find the server's connection cut.
  std::optional<std::string> again;
  for (int i = 0; i < 200 && !again; ++i) {
    again = client.post(2, *id);
    if (!again) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  EXPECT_EQ(again, main);
  // From then on everything is served, whichever of the server's pooled connections a request gets.
  EXPECT_EQ(concurrentFailures(port, key_, *id), 0);
  EXPECT_TRUE(client.post(44, "0"));
}

}  // namespace
}  // namespace server::testing
